#include "host/host_commands.h"

namespace ombly::desktop {

void add_host_commands(UiCommandSurface& surface) {
    add_host_file_commands(surface);
    add_clipboard_commands(surface);
    add_secret_commands(surface);
    add_system_service_commands(surface);
}

}  // namespace ombly::desktop
