#include "shell/window_background.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "base/text/trim.h"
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

}  // namespace

std::optional<gui::Rgba> parse_background_color(std::string_view text) {
    text = text::trim_unicode_white_space(text);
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
