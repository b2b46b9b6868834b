/*
 * Turns token text into a number, splits off the class and routes the token. Test tokens are
 * checked in the clear, reserved-class tokens are refused at once, and the rest are decrypted with
 * the meter's key, CRC-checked and handed to credit transfer or management handling. Transfers
 * also pass a key type and meter type check. Management tokens, except key changes, and transfers
 * both pass the identifier check. Refusals shown here go through RefuseToken, which sets the
 * display and TokenStatus. For management tokens the identifier is stored in the history before
 * the function runs and withdrawn if the function fails.
 */
#include "token/token_pipeline.h"

#include "core/controls.h"
#include "core/text_numbers.h"
#include "crypto/decoder_key.h"
#include "crypto/key_change_set.h"
#include "crypto/token_codec.h"
#include "crypto/token_crc.h"
#include "sim/display_tests.h"
#include "sim/token_result.h"
#include "store/meter_state.h"
#include "store/meter_types.h"
#include "store/register_catalog.h"
#include "store/register_table.h"
#include "token/credit_transfer.h"
#include "token/key_change_tokens.h"
#include "token/management_tokens.h"
#include "token/tid_history.h"

namespace ardvane {

namespace {

// Transfer subclasses 0 to 7 are the only ones that can match a meter type position.
constexpr int kMeterTypeCount = 8;

// Class 1 subclass of the flags and controls display.
constexpr int kFlagsAndControlsSubclass = 2;

// The meter's decoder key for its algorithm: the first 16 hex digits of the key text for
// EA 07, 32 for EA 11; nullopt for another algorithm or a key text that does not convert.
std::optional<crypto::DecoderKey> MeterDecoderKey(const UutValues& values) {
  const std::optional<crypto::EncryptionAlgorithm> algorithm =
      crypto::ParseEncryptionAlgorithm(values.EA);
  if (!algorithm) return std::nullopt;
  // EA 07 (kSta) takes 16 digits and any other parsed algorithm takes 32. A shorter key text is
  // passed whole, and ParseDecoderKey decides whether it converts.
  const std::size_t digits = *algorithm == crypto::EncryptionAlgorithm::kSta ? 16 : 32;
  return crypto::ParseDecoderKey(*algorithm, std::string_view(values.MeterKey).substr(0, digits));
}

}  // namespace

TokenPipeline::TokenPipeline(Controls& ui, MeterState& state, RegisterTable& registers,
                             TidHistory& tids, DisplayTests& tests, ManagementTokens& management,
                             KeyChangeTokens& key_changes, CreditTransfer& credit_transfer)
    : ui_(ui),
      state_(state),
      registers_(registers),
      tids_(tids),
      tests_(tests),
      management_(management),
      key_changes_(key_changes),
      credit_transfer_(credit_transfer) {}

TokenResult TokenPipeline::ProcessToken(const std::string& text, TokenDecoding& decoding) {
  // The activity panel is cleared at the start of every token, including tokens that are refused.
  ui_.StatusBar1.SetPanel(StatusBarControl::kActivityPanel, "");
  // Only the first kWorkingCopyLength characters are converted.
  const std::optional<crypto::TokenNumber> number =
      crypto::TokenDigitsToNumber(std::string_view(text).substr(0, kWorkingCopyLength));
  // Fewer than 20 digits: the token cannot be decoded, so its CRC cannot match.
  if (!number) return RefuseCrc();
  const crypto::ClassifiedBlock split = crypto::SplitTokenClass(*number);
  // The class is recorded before any check, so a refused token still reports it.
  decoding.token_class = split.token_class;
  switch (split.token_class) {
    case crypto::kTestClass:
      // A test token is not encrypted: its subclass is in the clear.
      decoding.subclass = crypto::Subclass(split.cipher_block);
      // For the test class the cipher block is passed on as the data block.
      return ProcessTestToken(split.cipher_block);
    case crypto::kReservedClass:
      // Reserved: refused whatever its digits, before its CRC is looked at.
      return RefuseToken(ui_, state_, TokenOutcome::kFuncError);
    default:
      break;
  }
  const std::optional<crypto::DataBlock> block =
      DecryptAndCheck(split.token_class, split.cipher_block);
  // DecryptAndCheck has already refused the token, so this only carries the result out.
  if (!block) return TokenResult::kRefused;
  const int subclass = crypto::Subclass(*block);
  decoding.subclass = subclass;
  // Key change tokens leave decoding.tid unset. Transfers and other management subclasses record
  // it.
  if (split.token_class == crypto::kTransferClass || !crypto::IsKeyChangeSubclass(subclass)) {
    decoding.tid = crypto::TokenId(*block);
  }
  if (split.token_class == crypto::kTransferClass) return ProcessTransferToken(*block, text);
  return ProcessManagementToken(*block, text);
}

TokenResult TokenPipeline::ProcessTransferToken(const crypto::DataBlock& block,
                                                const std::string& text) {
  const UutValues& values = state_.UUT_Values;
  // Key type "1" refuses a transfer before its subclass is looked at.
  if (values.KeyType == "1") return RefuseToken(ui_, state_, TokenOutcome::kKeyTypeError);
  const int subclass = crypto::Subclass(block);
  // The subclass must equal the meter type's position; for example, a meter type at position 0
  // accepts only subclass 0. Subclasses 8 to 15 are refused outright.
  if (subclass >= kMeterTypeCount || subclass != MeterTypePosition(values.MeterType)) {
    return RefuseToken(ui_, state_, TokenOutcome::kTokenError);
  }
  if (const std::optional<TokenResult> refused = CheckIdentifier(crypto::TokenId(block), text)) {
    return *refused;
  }
  // This path stores no identifier in the history before applying, unlike the management path.
  return credit_transfer_.Apply(block);
}

TokenResult TokenPipeline::ProcessTestToken(const crypto::DataBlock& block) {
  // Test tokens are CRC-checked with currency false.
  if (!crypto::CheckTokenCrc(block, crypto::kTestClass, false)) {
    return RefuseToken(ui_, state_, TokenOutcome::kCrcError);
  }
  const int subclass = crypto::Subclass(block);
  if (subclass == kFlagsAndControlsSubclass) return management_.ShowFlagsAndControls(block);
  // Subclasses 0 and 1 are the meter tests and displays; higher ones have no function.
  if (subclass > kFlagsAndControlsSubclass)
    return RefuseToken(ui_, state_, TokenOutcome::kFunctionError);
  // Only subclasses 0 and 1 reach the display tests.
  return tests_.ProcessRequest(block);
}

TokenResult TokenPipeline::ProcessManagementToken(const crypto::DataBlock& block,
                                                  const std::string& text) {
  // Key change tokens skip the identifier check and history storage here.
  if (crypto::IsKeyChangeSubclass(crypto::Subclass(block))) return key_changes_.Process(block);
  const std::uint32_t tid = crypto::TokenId(block);
  if (const std::optional<TokenResult> refused = CheckIdentifier(tid, text)) return *refused;
  // The identifier is stored before the function runs, so that a history that cannot be
  // written never lets the token work twice; a refused function gives it back.
  const std::optional<std::string> dropped = tids_.StoreTokenId(tid);
  // A nullopt means the history could not be written, so nothing is applied. The returned text is
  // what WithdrawTokenId needs to undo the store.
  if (!dropped) return TokenResult::kHistoryUnreadable;
  if (management_.Apply(block)) return TokenResult::kAccepted;
  tids_.WithdrawTokenId(*dropped);
  return TokenResult::kRefused;
}

std::optional<crypto::DataBlock> TokenPipeline::DecryptAndCheck(
    int token_class, const crypto::CipherBlock& cipher_block) {
  // A key that cannot be built for the meter's algorithm is refused as a CRC failure, since
  // nothing can be decrypted.
  const std::optional<crypto::DecoderKey> key = MeterDecoderKey(state_.UUT_Values);
  if (!key) {
    RefuseCrc();
    return std::nullopt;
  }
  const crypto::DataBlock block = crypto::DecryptBlock(*key, cipher_block);
  // Whether the token is a currency transfer depends on the decrypted subclass, so decryption has
  // to come first.
  const bool currency = crypto::IsCurrencyTransfer(token_class, crypto::Subclass(block));
  if (!crypto::CheckTokenCrc(block, token_class, currency)) {
    RefuseCrc();
    return std::nullopt;
  }
  return block;
}

TokenResult TokenPipeline::RefuseCrc() {
  // ServerStatus is set before RefuseToken runs, and only when EA is exactly "07".
  if (state_.UUT_Values.EA == "07") state_.Register(kServerStatus) = "0F";
  return RefuseToken(ui_, state_, TokenOutcome::kCrcError);
}

std::optional<TokenResult> TokenPipeline::CheckIdentifier(std::uint32_t tid,
                                                          const std::string& text) {
  switch (tids_.CheckTokenId(tid, false)) {
    case TidJudgement::kUnreadable:
      return TokenResult::kHistoryUnreadable;
    case TidJudgement::kNew:
      // A new identifier records the full token text and the identifier, converted by ToHex with
      // width 6, before the handler applies the token.
      registers_.Store(kLastCreditToken, text);
      registers_.Store(kLastCreditTokenId, ToHex(tid, 6));
      SetTokenStatus(state_, TokenOutcome::kAccepted);
      return std::nullopt;
    case TidJudgement::kOld:
      return RefuseToken(ui_, state_, TokenOutcome::kTokenOld);
    case TidJudgement::kExpired:
      return RefuseToken(ui_, state_, TokenOutcome::kKeyExpired);
    case TidJudgement::kUsed:
      // kUsed falls through to the final refusal, which also covers any judgement not listed.
      break;
  }
  return RefuseToken(ui_, state_, TokenOutcome::kTokenUsed);
}

}  // namespace ardvane
