#include "askpass/askpass_role.h"

#include "authentication/askpass_client.h"
#include "runtime/core_entry.h"

namespace ombly::desktop {

std::optional<std::string> askpass_prompt(const std::vector<std::string>& arguments, const char* mode) {
    if (arguments.empty()) return std::nullopt;
    // The Git host reads the same command-line forms; it takes the arguments without the program.
    return authentication::askpass_mode_prompt({arguments.begin() + 1, arguments.end()}, mode);
}

int run_askpass_helper(const std::string& prompt) { return ombly::run_askpass_helper(prompt) ? 0 : 1; }

}  // namespace ombly::desktop
