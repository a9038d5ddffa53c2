// The askpass helper that Git and ssh start: it forwards its prompt to the endpoint of the
// process that started Git and prints the answer. Exit status 0 with the answer printed, 1
// otherwise (and nothing printed).
#include <cstdlib>
#include <string>
#include <vector>

#include "authentication/askpass_client.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Started by Git, the helper gets the prompt alone; the switch form is accepted as well.
    std::string prompt;
    if (auto chosen = ombly::authentication::askpass_mode_prompt(arguments, "1")) {
        prompt = std::move(*chosen);
    } else if (!arguments.empty()) {
        return 1;
    }
    return ombly::authentication::run_askpass_client(prompt) ? 0 : 1;
}
