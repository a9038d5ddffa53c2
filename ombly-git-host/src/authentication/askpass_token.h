// Fresh random tokens (64 lower-case hexadecimal characters from 32 bytes of the system's
// cryptographic generator) for askpass endpoints and authentication request ids.
#pragma once

#include <string>
#include <string_view>

#include "platform/process/io_error.h"

namespace ombly::authentication {

platform::IoResult<std::string> generate_askpass_token();

// Compares in time that depends only on the lengths, never on where the texts differ.
bool tokens_equal(std::string_view a, std::string_view b);

}  // namespace ombly::authentication
