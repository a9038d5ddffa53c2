#include "platform/secrets/secure_secrets.h"

#include "platform/unicode.h"

namespace ombly::platform::secrets {

namespace {

std::string too_long(const char* member, std::size_t limit) {
    return std::string("Attribute '") + member + "' is longer than platform limit of " + std::to_string(limit) + " chars";
}

std::string error_text(const SecretError& error) {
    switch (error.kind) {
        case SecretErrorKind::NoSession: return "Couldn't access platform secure storage: " + error.message;
        case SecretErrorKind::BadEncoding: return "Data is not UTF-8 encoded";
        case SecretErrorKind::Other: break;
    }
    return "Platform secure storage failure: " + error.message;
}

bool white_space_only(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        if (at + length > text.size()) return false;
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        if (!is_white_space(c)) return false;
        at += length;
    }
    return true;
}

}  // namespace

std::size_t utf16_length(const std::string& utf8) {
    std::size_t units = 0;
    for (unsigned char byte : utf8) {
        if ((byte & 0xC0) == 0x80) continue;
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

Result<Ok, std::string> open_secure_storage_entry(const std::string& key) {
    if (white_space_only(key)) return fail(std::string("Secure storage key cannot be empty"));
    if (key.size() > kMaxKeyBytes)
        return fail("Failed to initialize secure storage entry: " + too_long("user", kMaxKeyBytes));
    return Ok{};
}

Result<std::optional<SecretText>, std::string> get_secure_secret(SecretStore& store, const std::string& service,
                                                                 const std::string& key) {
    if (auto opened = open_secure_storage_entry(key); !opened) return fail(opened.error());
    auto found = store.read(service, key);
    if (!found) return fail("Failed to read secret: " + error_text(found.error()));
    return std::move(*found);
}

Result<Ok, std::string> store_secure_secret(SecretStore& store, const std::string& service, const std::string& key,
                                            const std::string& value) {
    if (auto opened = open_secure_storage_entry(key); !opened) return fail(opened.error());
    if (utf16_length(value) > kMaxValueUtf16Units)
        return fail("Failed to store secret: " + too_long("password encoded as UTF-16", 2 * kMaxValueUtf16Units));
    if (auto written = store.write(service, key, value); !written)
        return fail("Failed to store secret: " + error_text(written.error()));
    return Ok{};
}

Result<Ok, std::string> remove_secure_secret(SecretStore& store, const std::string& service, const std::string& key) {
    if (auto opened = open_secure_storage_entry(key); !opened) return fail(opened.error());
    if (auto removed = store.remove(service, key); !removed)
        return fail("Failed to remove secret: " + error_text(removed.error()));
    return Ok{};
}

}  // namespace ombly::platform::secrets
