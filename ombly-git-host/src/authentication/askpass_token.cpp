#include "authentication/askpass_token.h"

#include <array>
#include <cstdint>

#include "platform/system/this_process.h"

namespace ombly::authentication {

platform::IoResult<std::string> generate_askpass_token() {
    std::array<std::uint8_t, 32> bytes{};
    if (auto filled = platform::system::fill_random(bytes); !filled) return fail(std::move(filled).error());
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    token.reserve(64);
    for (const std::uint8_t byte : bytes) {
        token.push_back(kDigits[byte >> 4]);
        token.push_back(kDigits[byte & 0x0F]);
    }
    return token;
}

bool tokens_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    volatile std::uint8_t difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference = difference | static_cast<std::uint8_t>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace ombly::authentication
