#include "git_host/child_environment.h"

#include <cstdlib>
#include <string_view>

namespace ombly::git_host {

platform::IoResult<unsigned> parse_inherited_config_count(const char* value) {
    if (!value) return 0u;
    const auto refused = [] {
        return fail(platform::io_error(platform::IoErrorKind::InvalidInput, "Invalid inherited Git configuration count"));
    };
    std::string_view text(value);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return refused();
    unsigned count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return refused();
        count = count * 10 + static_cast<unsigned>(c - '0');
        if (count > 4096) return refused();
    }
    return count;
}

platform::IoStatus child_environment(platform::Command& command, const ConfigPairs& config) {
    const auto inherited = parse_inherited_config_count(std::getenv("GIT_CONFIG_COUNT"));
    if (!inherited) return fail(inherited.error());
    unsigned n = *inherited;
    for (const auto& [key, value] : config) {
        command.set_env("GIT_CONFIG_KEY_" + std::to_string(n), key);
        command.set_env("GIT_CONFIG_VALUE_" + std::to_string(n), value);
        ++n;
    }
    command.set_env("GIT_CONFIG_COUNT", std::to_string(n));
    command.set_env("GIT_PAGER", "cat");
    command.set_env("LC_ALL", "C");
    command.set_env("GIT_TERMINAL_PROMPT", "0");
    return Ok{};
}

}  // namespace ombly::git_host
