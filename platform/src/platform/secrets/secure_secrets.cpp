#include "platform/secrets/secure_secrets.h"

#include "base/text/trim.h"
#include "base/text/utf16.h"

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

}  // namespace

Result<Ok, std::string> open_secure_storage_entry(const std::string& key) {
    if (ombly::text::trim_unicode_white_space(key).empty()) return fail(std::string("Secure storage key cannot be empty"));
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
    if (ombly::text::utf16_length_lossy(value) > kMaxValueUtf16Units)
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
