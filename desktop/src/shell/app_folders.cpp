#include <cstdlib>
#include <unistd.h>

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
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : exe.parent_path();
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
