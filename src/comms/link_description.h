#ifndef ARDVANE_COMMS_LINK_DESCRIPTION_H_
#define ARDVANE_COMMS_LINK_DESCRIPTION_H_

#include <string>
#include <string_view>

#include "comms/frame_receiver.h"
#include "trace/link_event.h"

namespace ardvane {

// A complete request as the trace names it: its kind, and for a read or write the register,
// for a write its value.
LinkEvent DescribeRequest(const Frame& frame);

// Bytes the meter sends as one reply: ACK, NAK, a data frame (with its value) or the sign-on
// identification. answered_register is the register of the request being answered, if any;
// server_status is ServerStatus as the reply leaves it.
LinkEvent DescribeReply(std::string_view bytes, const std::string& answered_register,
                        const std::string& server_status);

}  // namespace ardvane

#endif  // ARDVANE_COMMS_LINK_DESCRIPTION_H_
