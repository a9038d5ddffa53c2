#include "platform/system/program_restart.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ombly::platform::system {

std::string restart_current_program(const std::vector<std::string>& arguments) {
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copy) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    return std::strerror(errno);
}

}  // namespace ombly::platform::system
