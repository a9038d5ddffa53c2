#include "platform/system/this_process.h"
#include "platform/system/user_folders.h"
#include "shell/shell_context.h"

namespace ombly::desktop {

namespace {

std::filesystem::path executable_dir() {
    if (const auto executable = platform::system::current_executable_path())
        return std::filesystem::path(*executable).parent_path();
    std::error_code error;
    return std::filesystem::current_path(error);
}

}  // namespace

AppFolders resolve_app_folders(const std::string& identifier) {
    namespace system = platform::system;
    AppFolders out;
    out.data = std::filesystem::path(system::user_settings_folder()) / identifier;
    out.local_data = std::filesystem::path(system::user_data_folder()) / identifier;
    out.temp = system::temporary_folder();
    out.resources = executable_dir();
    return out;
}

}  // namespace ombly::desktop
