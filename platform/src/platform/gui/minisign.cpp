#include "platform/gui/minisign.h"

#include <sodium.h>

#include <cstring>
#include <vector>

#include "platform/encoding/base64.h"

namespace ombly::gui {

namespace {

using platform::encoding::decode_base64;

std::string_view trim_line(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    return line;
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        out.push_back(trim_line(text.substr(0, nl)));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return out;
}

bool ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

}  // namespace

Result<MinisignPublicKey, std::string> parse_minisign_public_key(std::string_view text) {
    std::string unwrapped;
    if (text.find("untrusted comment:") == std::string_view::npos && text.size() > 60) {
        // The Base64 form of the whole key file.
        auto decoded = decode_base64(trim_line(text));
        if (decoded && decoded->find("untrusted comment:") != std::string::npos) {
            unwrapped = std::move(*decoded);
            text = unwrapped;
        }
    }
    std::string_view key_line = trim_line(text);
    for (std::string_view line : lines_of(text))
        if (!line.empty() && line.rfind("untrusted comment:", 0) != 0) key_line = line;
    auto raw = decode_base64(key_line);
    if (!raw || raw->size() != 42 || raw->compare(0, 2, "Ed") != 0)
        return fail(std::string("The update verification key is not a minisign public key."));
    MinisignPublicKey key;
    std::memcpy(key.key_id.data(), raw->data() + 2, 8);
    std::memcpy(key.key.data(), raw->data() + 10, 32);
    return key;
}

Result<std::string, std::string> verify_minisign(const MinisignPublicKey& key, std::string_view signature_file,
                                                 std::string_view message) {
    if (!ready()) return fail(std::string("The signature library could not start."));
    std::string unwrapped;
    if (signature_file.find("untrusted comment:") == std::string_view::npos) {
        auto decoded = decode_base64(trim_line(signature_file));
        if (!decoded) return fail(std::string("The update signature is malformed."));
        unwrapped = std::move(*decoded);
        signature_file = unwrapped;
    }
    const auto lines = lines_of(signature_file);
    if (lines.size() < 4 || lines[0].rfind("untrusted comment:", 0) != 0 ||
        lines[2].rfind("trusted comment: ", 0) != 0)
        return fail(std::string("The update signature is malformed."));
    auto signature = decode_base64(lines[1]);
    auto global = decode_base64(lines[3]);
    if (!signature || signature->size() != 74 || !global || global->size() != 64)
        return fail(std::string("The update signature is malformed."));
    const bool prehashed = signature->compare(0, 2, "ED") == 0;
    if (!prehashed && signature->compare(0, 2, "Ed") != 0)
        return fail(std::string("The update signature uses an unsupported algorithm."));
    if (std::memcmp(signature->data() + 2, key.key_id.data(), 8) != 0)
        return fail(std::string("The update was signed with another key."));
    const auto* sig = reinterpret_cast<const unsigned char*>(signature->data() + 10);
    int verified = -1;
    if (prehashed) {
        unsigned char digest[crypto_generichash_BYTES_MAX];
        crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                           nullptr, 0);
        verified = crypto_sign_verify_detached(sig, digest, sizeof digest, key.key.data());
    } else {
        verified = crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(message.data()),
                                               message.size(), key.key.data());
    }
    if (verified != 0) return fail(std::string("The update signature does not match the package."));
    const std::string_view trusted = lines[2].substr(std::strlen("trusted comment: "));
    std::string signed_comment(signature->data() + 10, 64);
    signed_comment.append(trusted);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                    reinterpret_cast<const unsigned char*>(signed_comment.data()),
                                    signed_comment.size(), key.key.data()) != 0)
        return fail(std::string("The update's trusted comment is not signed."));
    return std::string(trusted);
}

}  // namespace ombly::gui
