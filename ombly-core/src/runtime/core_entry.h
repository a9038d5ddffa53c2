// The single entry of the core: one request as JSON text in, one response as JSON text out.
#pragma once

#include <string>
#include <string_view>

namespace ombly {

// Never fails: every fault, down to text that is not JSON, is answered with `ok` false.
// Re-entrant and callable from any number of threads.
std::string handle_core_request(std::string_view request_text);

// The answer when a response cannot be written.
std::string encoding_fallback_response();

// The entry when the program is started as Git's askpass helper: forwards the prompt to the
// askpass endpoint of the process that started Git and prints the answer; answers whether
// an answer was printed.
bool run_askpass_helper(std::string_view prompt);

}  // namespace ombly
