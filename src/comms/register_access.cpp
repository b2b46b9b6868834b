#include "comms/register_access.h"

#include <optional>

#include "app/cts_preset.h"
#include "comms/request_payload.h"
#include "core/controls.h"
#include "core/link_output.h"
#include "core/text_numbers.h"
#include "crypto/token_codec.h"
#include "store/meter_state.h"
#include "store/register_catalog.h"
#include "store/register_table.h"
#include "token/token_entry.h"

namespace ardvane {

namespace {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';

// Up to count characters of text from pos on (none when text is shorter).
std::string Slice(std::string_view text, std::size_t pos, std::size_t count) {
  return pos < text.size() ? std::string(text.substr(pos, count)) : std::string();
}

// A control character (below 0x20, or DEL): a value holding one is not plain text.
bool HoldsControlCharacter(std::string_view value) {
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

// STX "(" value ")" ETX BCC, where the BCC covers "(" and the value.
std::string DataFrame(std::string_view value) {
  std::string frame = std::string(1, kStx) + "(" + std::string(value) + ")" + kEtx;
  char bcc = '(';
  for (char c : value) bcc ^= c;
  return frame + bcc;
}

}  // namespace

RegisterAccess::RegisterAccess(Controls& ui, MeterState& state, RegisterTable& registers,
                               CtsPreset& presets, TokenEntry& entry, LinkOutput& link)
    : ui_(ui),
      state_(state),
      registers_(registers),
      presets_(presets),
      entry_(entry),
      link_(link) {}

void RegisterAccess::ReadPacketPacket(std::string_view frame) {
  ui_.StatusBar1.SetPanel(StatusBarControl::kActivityPanel, "Read");
  const std::string_view payload = RequestPayload(frame);
  // The fifth character must be a digit; its value is not used. A read without it gets no
  // reply at all.
  DecimalOrThrow(Slice(payload, 4, 1));
  const Outcome outcome = Read(RequestRegister(payload));
  if (outcome.reply == Outcome::Reply::kData) return link_.Send(DataFrame(outcome.value));
  link_.PutChar(kNak);
}

void RegisterAccess::WritePacketPacket(std::string_view frame) {
  ui_.StatusBar1.SetPanel(StatusBarControl::kActivityPanel, "Write");
  const std::string_view payload = RequestPayload(frame);
  const Outcome outcome = Write(RequestRegister(payload), WriteValue(payload));
  if (outcome.reply == Outcome::Reply::kAck) link_.PutChar(kAck);
  if (outcome.reply == Outcome::Reply::kNak) link_.PutChar(kNak);
}

RegisterAccess::Outcome RegisterAccess::Read(const std::string& requested) {
  // A write-only register is refused before anything else, supported or not, and even when
  // the request names it in lower case.
  if (registers_.SectionType(requested) == "W") return Refuse("0A");
  const std::optional<RegisterId> id = FindRegister(requested);
  // A register that is not in the table is not supported.
  if (!id) return Refuse("07");
  if (RegisterInfoOf(*id).kind == RegisterKind::kWorking) {
    const std::string& value = state_.Register(*id);
    return {Outcome::Reply::kData, value.empty() ? "00" : value};
  }
  const bool supported = registers_.IsRegisterSupported(*id);
  if (!supported || !registers_.IsRegisterEnabled(*id)) return Refuse(supported ? "0B" : "07");
  state_.Register(kServerStatus) = "0F";
  return {Outcome::Reply::kData, registers_.FileValue(*id)};
}

RegisterAccess::Outcome RegisterAccess::Write(const std::string& requested,
                                              const std::optional<std::string>& value) {
  const std::optional<RegisterId> id = FindRegister(requested);
  // A register that is not in the table is not supported.
  if (!id) return Refuse("07");
  const bool supported = registers_.IsRegisterSupported(*id);
  if (!supported || !registers_.IsRegisterEnabled(*id)) return Refuse(supported ? "0B" : "07");
  if (registers_.FileType(*id) == "R") return Refuse("09");
  // Without a value there is nothing to write: nothing is stored or entered.
  if (!value) return {};
  // Values are plain text: nothing from the link may break a line of a settings file.
  if (HoldsControlCharacter(*value)) return {};
  switch (RegisterInfoOf(*id).kind) {
    case RegisterKind::kNumericTokenEntry:
      return EnterToken(*value);
    case RegisterKind::kBinaryTokenEntry: {
      const std::optional<std::string> digits = crypto::TokenHexToDigits(*value);
      if (!digits) ThrowNotAnInteger(*value);
      return EnterToken(*digits);
    }
    case RegisterKind::kPresetEntry:
      // The preset writes the register file anew: nothing of the value is stored.
      presets_.ApplyCtsPreset(DecimalOrThrow(*value));
      return Accept();
    case RegisterKind::kStored:
    case RegisterKind::kWorking:
      break;
  }
  // A value the register file did not take is refused, not acknowledged.
  if (!registers_.StoreValueNow(*id, *value)) return {};
  state_.Register(*id) = *value;
  return Accept();
}

RegisterAccess::Outcome RegisterAccess::Refuse(const char* server_status) {
  state_.Register(kServerStatus) = server_status;
  return {};
}

RegisterAccess::Outcome RegisterAccess::Accept() {
  state_.Register(kServerStatus) = "0F";
  return {Outcome::Reply::kAck, ""};
}

RegisterAccess::Outcome RegisterAccess::EnterToken(const std::string& text) {
  ui_.TokenEntryBox.SetText(text);
  state_.Register(kServerStatus) = "0F";
  // The token driver answers ACK or NAK once the token is processed.
  entry_.EnterBoxToken(TokenSource::kLink);
  return {Outcome::Reply::kToken, ""};
}

}  // namespace ardvane
