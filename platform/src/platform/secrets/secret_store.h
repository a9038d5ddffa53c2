// A store of secret strings of the current user, addressed by service and account. The
// keyring backend and the in-memory one of the tests implement it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/result.h"

namespace ombly::platform::secrets {

enum class SecretErrorKind { NoSession, BadEncoding, Other };

struct SecretError {
    SecretErrorKind kind = SecretErrorKind::Other;
    std::string message;  // the backend's own text; never holds a secret value
};

// A string wiped when it is destroyed.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string text) : text_(std::move(text)) {}
    SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) { other.wipe(); }
    SecretText& operator=(SecretText&& other) noexcept;
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText() { wipe(); }
    const std::string& view() const { return text_; }

private:
    void wipe();
    std::string text_;
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // None when nothing is stored under the pair.
    virtual Result<std::optional<SecretText>, SecretError> read(const std::string& service, const std::string& account) = 0;
    virtual Result<Ok, SecretError> write(const std::string& service, const std::string& account,
                                          const std::string& value) = 0;
    // Removing a missing entry succeeds.
    virtual Result<Ok, SecretError> remove(const std::string& service, const std::string& account) = 0;
};

// The user's login keyring through the Secret Service (blocking D-Bus calls: never call it
// from the window thread).
std::unique_ptr<SecretStore> make_keyring_store();

// Overwrites the bytes of `text` with zeros.
void wipe_string(std::string& text);

}  // namespace ombly::platform::secrets
