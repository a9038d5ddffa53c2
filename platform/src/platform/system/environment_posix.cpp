#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/system/environment.h"

namespace ombly::platform::system {

std::vector<std::string> environment_names_with_prefix(std::string_view prefix) {
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (text.substr(0, prefix.size()) == prefix) names.emplace_back(text.substr(0, text.find('=')));
    }
    return names;
}

void unset_environment_variable(const std::string& name) { ::unsetenv(name.c_str()); }

}  // namespace ombly::platform::system
