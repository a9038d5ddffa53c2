#include "shell/ai_commit_key.h"

namespace ombly::desktop {

namespace {

bool white(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

// Length in bytes of the UTF-8 character that starts at `i`, and its value.
std::size_t char_at(std::string_view s, std::size_t i, char32_t& c) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = 1;
    c = n == 1 ? b : (b & (0x7f >> n));
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    return n;
}

std::string trimmed(std::string_view s) {
    std::size_t begin = 0, end = 0;
    bool seen = false;
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const std::size_t n = char_at(s, i, c);
        if (!white(c)) {
            if (!seen) begin = i;
            seen = true;
            end = i + n;
        }
        i += n;
    }
    return seen ? std::string(s.substr(begin, end - begin)) : std::string();
}

}  // namespace

std::variant<bool, std::string> run_ai_commit_key_action(SecretEntry& entry, const json::Value& options) {
    const json::Value* action = options.is_object() ? options.find("action") : nullptr;
    const std::string* name = action ? action->if_string() : nullptr;
    if (name == nullptr) return std::string("AI_COMMIT_INVALID_OPTIONS");
    if (*name == "status") {
        auto secret = entry.read();
        if (!secret) return std::string("AI_COMMIT_KEY_FAILED");
        return secret->has_value();
    }
    if (*name == "save") {
        const json::Value* value = options.find("value");
        const std::string* text = value ? value->if_string() : nullptr;
        const std::string key = text ? trimmed(*text) : std::string();
        if (key.empty()) return std::string("AI_COMMIT_MISSING_KEY");
        if (!entry.store(key)) return std::string("AI_COMMIT_KEY_FAILED");
        return true;
    }
    if (*name == "remove") {
        if (!entry.remove()) return std::string("AI_COMMIT_KEY_FAILED");
        return false;
    }
    return std::string("AI_COMMIT_INVALID_OPTIONS");
}

}  // namespace ombly::desktop
