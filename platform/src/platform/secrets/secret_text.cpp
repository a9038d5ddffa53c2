#include <string.h>

#include "platform/secrets/secret_store.h"

namespace ombly::platform::secrets {

void wipe_string(std::string& text) {
    if (!text.empty()) ::explicit_bzero(text.data(), text.size());
    text.clear();
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        wipe();
        text_ = std::move(other.text_);
        other.wipe();
    }
    return *this;
}

void SecretText::wipe() { wipe_string(text_); }

}  // namespace ombly::platform::secrets
