#ifndef ARDVANE_COMMS_REGISTER_ACCESS_H_
#define ARDVANE_COMMS_REGISTER_ACCESS_H_

#include <optional>
#include <string>
#include <string_view>

namespace ardvane {

class Controls;
class CtsPreset;
class LinkOutput;
struct MeterState;
class RegisterTable;
class TokenEntry;

// Register read and write requests. A read is answered with a data frame, STX "(" value ")"
// ETX BCC, or NAK; a write with ACK or NAK, except a token written to FFFF or 2004, which the
// token driver answers. ServerStatus (2002) keeps the outcome: "0F" accepted, "07" not
// supported, "0B" not enabled, "09" write to a read-only register, "0A" read of a write-only
// one. A malformed request (a read without its digit, a token or preset value that does not
// convert) gets no reply and changes nothing, ServerStatus included: its conversion error is
// shown. A write without "(" carries no value and is answered NAK.
class RegisterAccess {
 public:
  // What the meter answers to a read or a write, whichever door the request came through.
  struct Outcome {
    enum class Reply {
      kData,   // a read's data frame, with value
      kAck,    // a write is acknowledged
      kNak,    // refused; ServerStatus says why, unless the value was not plain text
      kToken,  // a token was entered: the token driver answers
    };
    Reply reply = Reply::kNak;
    std::string value;
  };

  RegisterAccess(Controls& ui, MeterState& state, RegisterTable& registers, CtsPreset& presets,
                 TokenEntry& entry, LinkOutput& link);

  // SOH "R" STX, identifier, one digit, ..., ETX, BCC.
  void ReadPacketPacket(std::string_view frame);

  // SOH "W" STX, identifier, ..., "(" value ")", ..., ETX, BCC. FFFF takes a token's 20 digits,
  // 2004 its token number in 17 hexadecimal digits; 2029 applies a preset; any other register
  // stores the value in the register file and the working copy.
  void WritePacketPacket(std::string_view frame);

  // The rules of a read of register id, without the frame: ServerStatus is set as the link
  // sets it.
  Outcome Read(const std::string& id);
  // The rules of a write of value (nullopt: the request carried none) to register id. Throws
  // ConversionError, having changed nothing, for a token or preset value that does not
  // convert.
  Outcome Write(const std::string& id, const std::optional<std::string>& value);

 private:
  // Sets ServerStatus and refuses.
  Outcome Refuse(const char* server_status);
  // Sets ServerStatus "0F" and acknowledges.
  Outcome Accept();
  // Puts a token into the token entry box and enters it as a token from the link.
  Outcome EnterToken(const std::string& text);

  Controls& ui_;
  MeterState& state_;
  RegisterTable& registers_;
  CtsPreset& presets_;
  TokenEntry& entry_;
  LinkOutput& link_;
};

}  // namespace ardvane

#endif  // ARDVANE_COMMS_REGISTER_ACCESS_H_
