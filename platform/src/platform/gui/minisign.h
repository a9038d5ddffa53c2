// Verification of minisign signatures (Ed25519, plain or BLAKE2b-prehashed) against a public
// key, including the key id and the trusted comment's global signature.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace ombly::gui {

struct MinisignPublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
};

// Accepts the key file text ("untrusted comment: ...\nRW...\n"), its bare second line, or
// the Base64 encoding of the whole file (the form the updater setting holds).
Result<MinisignPublicKey, std::string> parse_minisign_public_key(std::string_view text);

// Checks `signature_file` (the .minisig text, or its Base64 encoding) over `message`.
// Answers the trusted comment on success.
Result<std::string, std::string> verify_minisign(const MinisignPublicKey& key, std::string_view signature_file,
                                                 std::string_view message);

}  // namespace ombly::gui
