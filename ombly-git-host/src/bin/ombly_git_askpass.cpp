// The askpass helper that Git and ssh start: it forwards its prompt to the endpoint of the
// process that started Git and prints the answer. Exit status 0 with the answer printed, 1
// otherwise (and nothing printed); --help and --version are answered like every program's.
#include <cstdlib>
#include <string>
#include <vector>

#include "authentication/askpass_client.h"
#include "base/standard_options.h"

namespace {

constexpr std::string_view kUsage =
    "usage: ombly-git-askpass PROMPT\n"
    "       ombly-git-askpass --ombly-git-askpass [PROMPT]\n"
    "Git and ssh start this helper with a prompt for a credential. It asks the IDE that started\n"
    "Git (OMBLY_GIT_ASKPASS_ADDRESS, OMBLY_GIT_ASKPASS_TOKEN) and prints the answer; it exits\n"
    "with status 1, printing nothing, when there is no answer.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

// Git's and ssh's prompts are sentences ("Password for '...': "), never options; a prompt
// that begins with "--" can still be passed after the switch.
bool takes(std::string_view argument) { return !argument.starts_with("--"); }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // After the switch every argument is prompt text, whatever it looks like.
    if (arguments.empty() || arguments[0] != "--ombly-git-askpass") {
        if (auto answered = ombly::answer_standard_options({"ombly-git-askpass", kUsage, &takes}, arguments))
            return *answered;
    }
    // Started by Git, the helper gets the prompt alone; the switch form is accepted as well.
    std::string prompt;
    if (auto chosen = ombly::authentication::askpass_mode_prompt(arguments, "1")) {
        prompt = std::move(*chosen);
    } else if (!arguments.empty()) {
        return 1;
    }
    return ombly::authentication::run_askpass_client(prompt) ? 0 : 1;
}
