#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/system/current_process.h"

namespace ombly::platform::system {

std::uint32_t current_process_id() { return static_cast<std::uint32_t>(::getpid()); }

std::optional<std::string> current_executable_path() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return executable.string();
}

std::string restart_current_program(const std::vector<std::string>& arguments) {
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copy) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    return std::strerror(errno);
}

}  // namespace ombly::platform::system
