#include "host/wsl_automount.h"

#include <cctype>
#include <string_view>

#include "base/text/ascii_case.h"
#include "base/text/trim.h"

namespace ombly::desktop {

namespace {

// True when the UTF-8 text holds U+0000..U+001F or U+007F..U+009F.
bool has_control_character(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

std::string strip(std::string text, char c) {
    const auto begin = text.find_first_not_of(c);
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(c) - begin + 1);
}

}  // namespace

bool is_valid_wsl_distribution_name(const std::string& name) {
    return !name.empty() && name.find_first_of("/:\\") == std::string::npos && name.find("..") == std::string::npos &&
           !has_control_character(name);
}

std::string automount_root_from_wsl_conf(const std::string& text) {
    bool active = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = std::string(text::trim_unicode_white_space(line));
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            std::string name = line.substr(line.find_first_not_of('['));
            const auto last = name.find_last_not_of(']');
            name = last == std::string::npos ? std::string() : name.substr(0, last + 1);
            active = text::equals_ignoring_ascii_case(text::trim_unicode_white_space(name), "automount");
            continue;
        }
        if (!active) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view rest(line);
        if (!text::equals_ignoring_ascii_case(text::trim_unicode_white_space(rest.substr(0, equals)), "root")) continue;
        const std::string quoted = strip(strip(std::string(text::trim_unicode_white_space(rest.substr(equals + 1))), '"'), '\'');
        std::string value(text::trim_unicode_white_space(quoted));
        if (value.empty()) continue;
        while (!value.empty() && value.back() == '/') value.pop_back();
        return value;
    }
    return "/mnt";
}

std::optional<std::string> wsl_automount_root(const std::string& distro) {
    if (!is_valid_wsl_distribution_name(distro)) return std::nullopt;
    return std::string("/mnt");
}

}  // namespace ombly::desktop
