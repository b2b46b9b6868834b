#ifndef ARDVANE_PLATFORM_PROGRAM_OPTION_TABLE_H_
#define ARDVANE_PLATFORM_PROGRAM_OPTION_TABLE_H_

#include <span>

#include "core/command_option.h"
#include "platform/command_line.h"

namespace ardvane {

// Every option of ardvane, in the order --help lists them: its name, value, help and how its
// value is checked and stored. The rules between options are CommandLine's.
std::span<const CommandOption<ProgramOptions>> ProgramOptionTable();

}  // namespace ardvane

#endif  // ARDVANE_PLATFORM_PROGRAM_OPTION_TABLE_H_
