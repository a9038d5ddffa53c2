// Giving back what a window held when it is destroyed, and what the process holds at exit.
// Neither hook delays or refuses a close or an exit.
#pragma once

#include <string>

#include "shell/shell_context.h"

namespace ombly::desktop {

void on_window_destroyed(ShellContext& shell, const std::string& label);
void on_exit(ShellContext& shell);

}  // namespace ombly::desktop
