#include "host/host_commands.h"

namespace ombly::desktop {

void add_host_commands(UiCommandSurface& surface) { (void)surface; }

}  // namespace ombly::desktop
