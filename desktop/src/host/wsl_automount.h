// The mount root of host drives inside a WSL distribution, from its wsl.conf. There is no WSL
// on this platform: the name rules and the parser are kept, and a valid name answers the
// default root.
#pragma once

#include <optional>
#include <string>

namespace ombly::desktop {

// Empty names, path separators, colons, ".." and control characters are refused.
bool is_valid_wsl_distribution_name(const std::string& name);

// The `root` of the [automount] section, trailing slashes removed; "/mnt" when none.
std::string automount_root_from_wsl_conf(const std::string& text);

// None for a refused name; otherwise the root this platform can tell, the default "/mnt".
std::optional<std::string> wsl_automount_root(const std::string& distro);

}  // namespace ombly::desktop
