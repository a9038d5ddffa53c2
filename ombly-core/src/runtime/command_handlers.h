// The serving handler of each core command.
#pragma once

#include "runtime/command_call.h"

namespace ombly {

// The handler of `command`; commands whose serving part is not built answer not_available.
CommandHandler handler_for(CoreCommand command);

// Serves `command` with `handler` from now on (null restores the built-in one). For test
// harnesses that need a command with controlled timing; not used by the product.
void replace_handler_for_testing(CoreCommand command, CommandHandler handler);

}  // namespace ombly
