#include "shell/desk_command_line.h"

namespace ombly::desktop {

namespace {

constexpr std::string_view kUsage =
    "usage: ombly_desk [--exit-after=MS] [FOLDER | FILE | URL]...\n"
    "Opens the Ombly workbench. Folders, files and http(s) URLs given are opened in it; when\n"
    "Ombly is already running, that instance opens them and this start ends.\n"
    "\n"
    "  --exit-after=MS  close every window after MS milliseconds (smoke runs)\n"
    "  --help           print this help and exit\n"
    "  --version        print the version and exit\n"
    "\n"
    "It needs a graphical display (DISPLAY or WAYLAND_DISPLAY). Without one, run it on a virtual\n"
    "display: xvfb-run -a dbus-run-session -- ombly_desk\n";

// Anything that begins with "-" is an option; everything else is something to open.
bool takes(std::string_view argument) { return !argument.starts_with('-') || argument.starts_with("--exit-after="); }

}  // namespace

const ProgramDescription kDeskProgram{"ombly_desk", kUsage, &takes};

}  // namespace ombly::desktop
