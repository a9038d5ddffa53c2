#include "shell/window_background.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "json/reader.h"

namespace ombly::desktop {

namespace {

std::mutex& save_lock() {
    static std::mutex lock;
    return lock;
}

int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unicode_space(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

// Decodes one UTF-8 character at `i`; answers its length (1 for a stray byte).
std::size_t decode_at(std::string_view s, std::size_t i, char32_t& out) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = 1;
    out = n == 1 ? b : (b & (0x7f >> n));
    for (std::size_t k = 1; k < n; ++k) out = (out << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    return n;
}

std::string_view trim_unicode(std::string_view s) {
    for (;;) {
        if (s.empty()) return s;
        char32_t c = 0;
        const std::size_t n = decode_at(s, 0, c);
        if (!unicode_space(c)) break;
        s.remove_prefix(n);
    }
    for (;;) {
        if (s.empty()) return s;
        std::size_t start = s.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xc0) == 0x80) --start;
        char32_t c = 0;
        decode_at(s, start, c);
        if (!unicode_space(c)) break;
        s = s.substr(0, start);
    }
    return s;
}

}  // namespace

std::optional<gui::Rgba> parse_background_color(std::string_view text) {
    text = trim_unicode(text);
    if (text.empty() || text.front() != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    for (char c : digits)
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    std::uint8_t channel[3];
    for (int i = 0; i < 3; ++i) {
        const int high = hex(digits[2 * i]), low = hex(digits[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channel[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return gui::Rgba{channel[0], channel[1], channel[2], 255};
}

std::filesystem::path window_background_path(const std::filesystem::path& local_data) {
    return local_data / "window-background.json";
}

gui::Rgba load_window_background(const std::filesystem::path& document) {
    std::ifstream in(document, std::ios::binary);
    if (!in) return kDefaultWindowBackground;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = json::parse(text.str());
    if (!parsed || !parsed->is_object()) return kDefaultWindowBackground;
    const json::Value* background = parsed->find("background");
    if (!background || !background->is_string()) return kDefaultWindowBackground;
    return parse_background_color(background->as_string()).value_or(kDefaultWindowBackground);
}

Status<std::string> save_window_background(const std::filesystem::path& document, gui::Rgba color) {
    std::lock_guard lock(save_lock());
    char text[32];
    std::snprintf(text, sizeof text, "{\"background\":\"#%02x%02x%02x\"}", color.red, color.green, color.blue);
    {
        std::ifstream current(document, std::ios::binary);
        if (current) {
            std::stringstream existing;
            existing << current.rdbuf();
            if (existing.str() == text) return Ok{};
        }
    }
    std::error_code error;
    std::filesystem::create_directories(document.parent_path(), error);
    if (error) return fail(error.message());
    std::filesystem::path staging = document;
    staging.replace_extension("json.tmp");
    {
        std::ofstream out(staging, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return fail(std::string("Could not write ") + staging.string());
    }
    std::filesystem::rename(staging, document, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(staging, ignored);
        return fail(error.message());
    }
    return Ok{};
}

}  // namespace ombly::desktop
