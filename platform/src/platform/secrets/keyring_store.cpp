// The Secret Service backend: attributes "service" and "account" in a schema of our own.
#include <libsecret/secret.h>

#include <memory>

#include "platform/secrets/secret_store.h"

namespace ombly::platform::secrets {

namespace {

const SecretSchema* schema() {
    static const SecretSchema value = {
        "app.ombly.SecureSecret",
        SECRET_SCHEMA_NONE,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &value;
}

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using OwnedError = std::unique_ptr<GError, ErrorFree>;

struct PasswordFree {
    void operator()(gchar* password) const { secret_password_free(password); }  // wipes before freeing
};

SecretError error_of(GError* raw) {
    OwnedError error(raw);
    // No service on the bus, or no session bus at all.
    const bool no_session = error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR;
    return {no_session ? SecretErrorKind::NoSession : SecretErrorKind::Other, error->message ? error->message : ""};
}

class KeyringStore final : public SecretStore {
public:
    Result<std::optional<SecretText>, SecretError> read(const std::string& service, const std::string& account) override {
        GError* error = nullptr;
        std::unique_ptr<gchar, PasswordFree> found(secret_password_lookup_sync(
            schema(), nullptr, &error, "service", service.c_str(), "account", account.c_str(), nullptr));
        if (error) return fail(error_of(error));
        if (!found) return std::optional<SecretText>();
        std::string text(found.get());
        if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
            wipe_string(text);
            return fail(SecretError{SecretErrorKind::BadEncoding, "Data is not UTF-8 encoded"});
        }
        return std::optional<SecretText>(SecretText(std::move(text)));
    }

    Result<Ok, SecretError> write(const std::string& service, const std::string& account, const std::string& value) override {
        GError* error = nullptr;
        const std::string label = "Ombly secret " + account;
        secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
                                   "service", service.c_str(), "account", account.c_str(), nullptr);
        if (error) return fail(error_of(error));
        return Ok{};
    }

    Result<Ok, SecretError> remove(const std::string& service, const std::string& account) override {
        GError* error = nullptr;
        secret_password_clear_sync(schema(), nullptr, &error, "service", service.c_str(), "account", account.c_str(),
                                   nullptr);
        if (error) return fail(error_of(error));
        return Ok{};
    }
};

}  // namespace

std::unique_ptr<SecretStore> make_keyring_store() { return std::make_unique<KeyringStore>(); }

}  // namespace ombly::platform::secrets
