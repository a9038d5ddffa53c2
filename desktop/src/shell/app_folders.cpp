#include <cstdlib>

#include "platform/system/current_process.h"
#include "shell/shell_context.h"

namespace ombly::desktop {

namespace {

std::filesystem::path from_env(const char* name, const std::filesystem::path& fallback) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] == '/') return value;
    return fallback;
}

std::filesystem::path home() {
    const char* value = std::getenv("HOME");
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path("/");
}

std::filesystem::path executable_dir() {
    if (const auto executable = platform::system::current_executable_path())
        return std::filesystem::path(*executable).parent_path();
    std::error_code error;
    return std::filesystem::current_path(error);
}

}  // namespace

AppFolders resolve_app_folders(const std::string& identifier) {
    AppFolders out;
    out.data = from_env("XDG_CONFIG_HOME", home() / ".config") / identifier;
    out.local_data = from_env("XDG_DATA_HOME", home() / ".local" / "share") / identifier;
    out.temp = from_env("TMPDIR", "/tmp");
    out.resources = executable_dir();
    return out;
}

}  // namespace ombly::desktop
