#ifndef ARDVANE_CORE_CONVERSION_ERROR_H_
#define ARDVANE_CORE_CONVERSION_ERROR_H_

#include <stdexcept>
#include <string>

namespace ardvane {

// A text that had to be read as a number did not convert. It ends the current handler; the
// dispatcher shows the text in the error box and the program goes on with the next event.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_CONVERSION_ERROR_H_
