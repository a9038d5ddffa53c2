// The helper side of the askpass protocol: the program that Git or ssh starts with a prompt
// forwards it to the endpoint named in its environment and prints the answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/io_error.h"

namespace ombly::authentication {

// Sends `prompt` with the token of OMBLY_GIT_ASKPASS_TOKEN to the loopback address of
// OMBLY_GIT_ASKPASS_ADDRESS and writes the answer line to standard output.
platform::IoStatus run_askpass_client(std::string_view prompt);

// The prompt when the command line asks for helper mode: "--ombly-git-askpass [prompt]", or
// exactly one argument while OMBLY_GIT_ASKPASS_MODE is "1". `arguments` excludes the program.
std::optional<std::string> askpass_mode_prompt(const std::vector<std::string>& arguments, const char* mode_variable);

// Whether `address` ("a.b.c.d:port" or "[v6]:port") parses and is a loopback address.
bool is_loopback_address(std::string_view address);

}  // namespace ombly::authentication
