// The serving handler of each core command.
#pragma once

#include "runtime/command_call.h"

namespace ombly {

// The built-in handler of `command`; commands whose serving part is not built answer
// not_available. A core may serve a command with another one (Core::handler_for).
CommandHandler built_in_handler_for(CoreCommand command);

}  // namespace ombly
