#ifndef ARDVANE_PLATFORM_LINE_PREFIX_STREAM_H_
#define ARDVANE_PLATFORM_LINE_PREFIX_STREAM_H_

#include <ostream>
#include <streambuf>
#include <string>

namespace ardvane {

// An output stream that writes every line it takes to another stream with a prefix in front,
// so that the lines of many meters on one stderr say whose they are ("meter 17 ...").
class LinePrefixStream : public std::ostream {
 public:
  LinePrefixStream(std::ostream& target, std::string prefix);
  LinePrefixStream(const LinePrefixStream&) = delete;
  LinePrefixStream& operator=(const LinePrefixStream&) = delete;

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer(std::ostream& target, std::string prefix)
        : out_(target), prefix_(std::move(prefix)) {}

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    std::ostream& out_;
    std::string prefix_;
    bool line_start_ = true;
  };

  Buffer buffer_;
};

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_LINE_PREFIX_STREAM_H_
