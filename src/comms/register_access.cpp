#include "comms/register_access.h"

#include <optional>

#include "comms/request_payload.h"
#include "core/meter.h"
#include "core/text_numbers.h"
#include "crypto/token_codec.h"

namespace ardvane {

namespace {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';

// Up to count characters of text from pos on (none when text is shorter).
std::string Slice(std::string_view text, std::size_t pos, std::size_t count) {
  return pos < text.size() ? std::string(text.substr(pos, count)) : std::string();
}

// STX "(" value ")" ETX BCC, where the BCC covers "(" and the value.
std::string DataFrame(std::string_view value) {
  std::string frame = std::string(1, kStx) + "(" + std::string(value) + ")" + kEtx;
  char bcc = '(';
  for (char c : value) bcc ^= c;
  return frame + bcc;
}

}  // namespace

RegisterAccess::RegisterAccess(Meter& meter) : meter_(meter) {}

void RegisterAccess::ReadPacketPacket(std::string_view frame) {
  meter_.Ui().StatusBar1.SetPanel(StatusBarControl::kActivityPanel, "Read");
  const std::string_view payload = RequestPayload(frame);
  // The fifth character must be a digit; its value is not used.
  RequestNumber(Slice(payload, 4, 1));
  const std::string id = RequestRegister(payload);
  RegisterTable& registers = meter_.Registers();
  // A write-only register is refused before anything else, supported or not.
  if (registers.FileType(id) == "W") return Refuse("0A");
  if (id == "2002" || id == "FFFE") {
    const std::string& value = meter_.State().Register(id);
    meter_.Link().Send(DataFrame(value.empty() ? "00" : value));
    return;
  }
  const bool supported = registers.IsRegisterSupported(id);
  if (!supported || !registers.IsRegisterEnabled(id)) return Refuse(supported ? "0B" : "07");
  meter_.State().Register("2002") = "0F";
  meter_.Link().Send(DataFrame(registers.FileValue(id)));
}

void RegisterAccess::WritePacketPacket(std::string_view frame) {
  meter_.Ui().StatusBar1.SetPanel(StatusBarControl::kActivityPanel, "Write");
  const std::string_view payload = RequestPayload(frame);
  const std::string id = RequestRegister(payload);
  RegisterTable& registers = meter_.Registers();
  const bool supported = registers.IsRegisterSupported(id);
  if (!supported || !registers.IsRegisterEnabled(id)) return Refuse(supported ? "0B" : "07");
  if (registers.FileType(id) == "R") return Refuse("09");
  const std::optional<std::string> value = WriteValue(payload);
  // Without a value there is nothing to write: nothing is stored or entered.
  if (!value) return meter_.Link().PutChar(TokenLockout::kNak);
  if (id == "FFFF") return EnterToken(*value);
  if (id == "2004") {
    const std::optional<std::string> digits = crypto::TokenHexToDigits(*value);
    if (!digits) RefuseMalformed(*value);
    return EnterToken(*digits);
  }
  if (id == "2029") {
    // The preset writes the register file anew: nothing of the value is stored.
    meter_.Presets().ApplyCtsPreset(RequestNumber(*value));
    return Accept();
  }
  // A value the register file did not take is refused, not acknowledged.
  if (!registers.StoreValue(id, *value)) return meter_.Link().PutChar(TokenLockout::kNak);
  meter_.State().Register(id) = *value;
  Accept();
}

void RegisterAccess::Refuse(const char* server_status) {
  meter_.State().Register("2002") = server_status;
  meter_.Link().PutChar(TokenLockout::kNak);
}

void RegisterAccess::Accept() {
  meter_.State().Register("2002") = "0F";
  meter_.Link().PutChar(TokenLockout::kAck);
}

void RegisterAccess::RefuseMalformed(std::string_view text) {
  meter_.Link().PutChar(TokenLockout::kNak);
  ThrowNotAnInteger(text);
}

std::int32_t RegisterAccess::RequestNumber(std::string_view text) {
  const std::optional<std::int32_t> number = ParseDecimal(text);
  if (!number) RefuseMalformed(text);
  return *number;
}

void RegisterAccess::EnterToken(const std::string& text) {
  Controls& ui = meter_.Ui();
  ui.TokenEntryBox.SetText(text);
  meter_.State().Register("2002") = "0F";
  // The token driver answers ACK or NAK once the token is processed.
  meter_.Entry().EnterBoxToken(TokenSource::kLink);
}

}  // namespace ardvane
