// Text that may hold a credential: overwritten with zeros when it is released, and never
// copied implicitly.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace ombly::authentication {

// Overwrites the bytes of `text` (its whole capacity) with zeros; the length is kept.
void wipe(std::string& text);

class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string_view text) { text_.assign(text); }
    SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) { other.text_.clear(); }
    SecretText& operator=(SecretText&& other) noexcept {
        if (this != &other) {
            wipe(text_);
            text_ = std::move(other.text_);
            other.text_.clear();
        }
        return *this;
    }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText() { wipe(text_); }

    std::string_view view() const { return text_; }

private:
    std::string text_;
};

}  // namespace ombly::authentication
