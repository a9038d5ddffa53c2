#include "platform/system/user_folders.h"

#include <cstdlib>
#include <filesystem>

namespace ombly::platform::system {

namespace {

std::string absolute_from_environment(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] == '/') return value;
    return fallback;
}

std::filesystem::path home_or_root() { return home_folder().value_or("/"); }

}  // namespace

std::optional<std::string> home_folder() {
    const char* value = std::getenv("HOME");
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::string user_settings_folder() {
    return absolute_from_environment("XDG_CONFIG_HOME", (home_or_root() / ".config").string());
}

std::string user_data_folder() {
    return absolute_from_environment("XDG_DATA_HOME", (home_or_root() / ".local" / "share").string());
}

std::string temporary_folder() { return absolute_from_environment("TMPDIR", "/tmp"); }

}  // namespace ombly::platform::system
