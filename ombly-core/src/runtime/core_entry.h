// What surrounds the core's entry (`Core::handle`): the answer when a response cannot be
// written, and the entry of the program started as Git's askpass helper.
#pragma once

#include <string>
#include <string_view>

namespace ombly {

// The answer when a response cannot be written.
std::string encoding_fallback_response();

// The entry when the program is started as Git's askpass helper: forwards the prompt to the
// askpass endpoint of the process that started Git and prints the answer; answers whether
// an answer was printed.
bool run_askpass_helper(std::string_view prompt);

}  // namespace ombly
