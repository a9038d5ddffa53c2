#include "markdown/emoji.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ombly::markdown {

namespace {

// Sorted by name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 36> kEmoji{{
    {"+1", "\xF0\x9F\x91\x8D"},          {"-1", "\xF0\x9F\x91\x8E"},
    {"bug", "\xF0\x9F\x90\x9B"},         {"bulb", "\xF0\x9F\x92\xA1"},
    {"check", "\xE2\x9C\x94\xEF\xB8\x8F"}, {"clap", "\xF0\x9F\x91\x8F"},
    {"construction", "\xF0\x9F\x9A\xA7"}, {"coffee", "\xE2\x98\x95"},
    {"eyes", "\xF0\x9F\x91\x80"},        {"fire", "\xF0\x9F\x94\xA5"},
    {"heart", "\xE2\x9D\xA4\xEF\xB8\x8F"}, {"heavy_check_mark", "\xE2\x9C\x94\xEF\xB8\x8F"},
    {"hourglass", "\xE2\x8C\x9B"},       {"information_source", "\xE2\x84\xB9\xEF\xB8\x8F"},
    {"joy", "\xF0\x9F\x98\x82"},         {"laughing", "\xF0\x9F\x98\x86"},
    {"lock", "\xF0\x9F\x94\x92"},        {"memo", "\xF0\x9F\x93\x9D"},
    {"ok_hand", "\xF0\x9F\x91\x8C"},     {"pencil", "\xF0\x9F\x93\x9D"},
    {"question", "\xE2\x9D\x93"},        {"rocket", "\xF0\x9F\x9A\x80"},
    {"smile", "\xF0\x9F\x98\x84"},       {"smiley", "\xF0\x9F\x98\x83"},
    {"sparkles", "\xE2\x9C\xA8"},        {"star", "\xE2\xAD\x90"},
    {"tada", "\xF0\x9F\x8E\x89"},        {"thinking", "\xF0\x9F\xA4\x94"},
    {"thumbsdown", "\xF0\x9F\x91\x8E"},  {"thumbsup", "\xF0\x9F\x91\x8D"},
    {"warning", "\xE2\x9A\xA0\xEF\xB8\x8F"}, {"wave", "\xF0\x9F\x91\x8B"},
    {"white_check_mark", "\xE2\x9C\x85"}, {"wink", "\xF0\x9F\x98\x89"},
    {"wrench", "\xF0\x9F\x94\xA7"},      {"x", "\xE2\x9D\x8C"},
}};

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
           c == '_';
}

std::string_view lookup(std::string_view name) {
    const auto found = std::lower_bound(kEmoji.begin(), kEmoji.end(), name,
                                        [](const auto& entry, std::string_view key) { return entry.first < key; });
    return found != kEmoji.end() && found->first == name ? found->second : std::string_view();
}

}  // namespace

std::string replace_emoji_shortcodes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ':') {
            std::size_t end = i + 1;
            while (end < text.size() && is_name_char(text[end])) ++end;
            if (end < text.size() && text[end] == ':' && end > i + 1) {
                const std::string_view emoji = lookup(text.substr(i + 1, end - i - 1));
                if (!emoji.empty()) {
                    out += emoji;
                    i = end + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace ombly::markdown
