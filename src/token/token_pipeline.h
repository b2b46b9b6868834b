#ifndef ARDVANE_TOKEN_TOKEN_PIPELINE_H_
#define ARDVANE_TOKEN_TOKEN_PIPELINE_H_

#include <cstdint>
#include <optional>
#include <string>

#include "crypto/token_block.h"
#include "sim/token_result.h"
#include "token/credit_transfer.h"
#include "trace/link_event.h"

namespace ardvane {

class Controls;
class CreditTransfer;
class DisplayTests;
class KeyChangeTokens;
class ManagementTokens;
struct MeterState;
class RegisterTable;
class TidHistory;

// The token pipeline: decodes a token with the meter's algorithm and key, checks its CRC and
// dispatches it by class and subclass, with the checks the classes share (key type, meter
// type, token identifier). Every outcome is a result text on the display, a TokenStatus code
// and a result.
class TokenPipeline {
 public:
  // The longest token text the pipeline works on; the rest of a longer text is ignored.
  static constexpr std::size_t kWorkingCopyLength = 31;

  TokenPipeline(Controls& ui, MeterState& state, RegisterTable& registers, TidHistory& tids,
                DisplayTests& tests, ManagementTokens& management, KeyChangeTokens& key_changes,
                CreditTransfer& credit_transfer);

  // Accepted, refused, or history unreadable. What the digits held (class, subclass,
  // identifier) is left in decoding as far as it was found.
  TokenResult ProcessToken(const std::string& text, TokenDecoding& decoding);

 private:
  TokenResult ProcessTransferToken(const crypto::DataBlock& block, const std::string& text);
  TokenResult ProcessTestToken(const crypto::DataBlock& block);
  TokenResult ProcessManagementToken(const crypto::DataBlock& block, const std::string& text);

  // The decryption and CRC check of a class 0 or 2 token; nullopt after refusing it.
  std::optional<crypto::DataBlock> DecryptAndCheck(int token_class,
                                                   const crypto::CipherBlock& cipher_block);
  // The CRC failure of an encrypted token; an EA 07 meter also sets ServerStatus "0F".
  TokenResult RefuseCrc();

  // The identifier check: nullopt when the identifier is new (registers 2012 and 2013 then
  // name the token), otherwise the token's result after refusing it.
  std::optional<TokenResult> CheckIdentifier(std::uint32_t tid, const std::string& text);

  Controls& ui_;
  MeterState& state_;
  RegisterTable& registers_;
  TidHistory& tids_;
  DisplayTests& tests_;
  ManagementTokens& management_;
  KeyChangeTokens& key_changes_;
  CreditTransfer& credit_transfer_;
};

}  // namespace ardvane

#endif  // ARDVANE_TOKEN_TOKEN_PIPELINE_H_
