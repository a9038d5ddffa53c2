#include "askpass/askpass_role.h"

#include <cstring>

namespace ombly::desktop {

std::optional<std::string> askpass_prompt(const std::vector<std::string>& arguments, const char* mode) {
    if (arguments.size() >= 2 && arguments[1] == "--ombly-git-askpass")
        return arguments.size() >= 3 ? arguments[2] : std::string();
    if (mode != nullptr && std::strcmp(mode, "1") == 0 && arguments.size() == 2) return arguments[1];
    return std::nullopt;
}

// The askpass client that speaks to the IDE's endpoint is the Git host's; until it is linked
// into this program every exchange fails the way the protocol prescribes: status 1, no output.
int run_askpass_helper(const std::string& prompt) {
    (void)prompt;
    return 1;
}

}  // namespace ombly::desktop
