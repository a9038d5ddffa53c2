#include "git/repository/git_text.h"

#include <unicode/ustring.h>

#include <charconv>
#include <cstring>
#include <limits>

#include "json/utf8.h"
#include "platform/unicode.h"
#include "wire/text_trim.h"

namespace ombly::git {

namespace {

// Whether every byte is ASCII, eight bytes at a time.
bool all_ascii(std::string_view bytes) {
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        if (word & 0x8080808080808080ULL) return false;
    }
    for (; at < bytes.size(); ++at) {
        if (static_cast<unsigned char>(bytes[at]) >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::string decode_lossy(std::string_view bytes) {
    if (all_ascii(bytes) || json::is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    const char* at = bytes.data();
    const char* end = at + bytes.size();
    while (at < end) {
        const std::size_t length = json::utf8_sequence_length(at, end);
        if (length == 0) {
            out.append("\xEF\xBF\xBD");
            ++at;
        } else {
            out.append(at, length);
            at += length;
        }
    }
    return out;
}

std::string decode_lossy(std::string&& bytes) {
    if (all_ascii(bytes) || json::is_valid_utf8(bytes)) return std::move(bytes);
    return decode_lossy(std::string_view(bytes));
}

std::string_view trim(std::string_view text) { return trim_white_space(text); }

std::string_view trim_line_ends(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> split_nonempty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) pieces.push_back(text.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string_view> split_all(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parse_signed(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (magnitude > max + 1) return std::nullopt;
        return magnitude == max + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > max) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::string lower_case(std::string_view text) {
    bool ascii = true;
    for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    const std::string valid = decode_lossy(text);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, valid.data(), static_cast<int32_t>(valid.size()), &status);
    std::u16string wide(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8(wide.data(), length, nullptr, valid.data(), static_cast<int32_t>(valid.size()), &status);
    if (U_FAILURE(status)) return valid;
    status = U_ZERO_ERROR;
    const int32_t lowered_length = u_strToLower(nullptr, 0, wide.data(), length, "", &status);
    std::u16string lowered(static_cast<std::size_t>(lowered_length), u'\0');
    status = U_ZERO_ERROR;
    u_strToLower(lowered.data(), lowered_length, wide.data(), length, "", &status);
    if (U_FAILURE(status)) return valid;
    status = U_ZERO_ERROR;
    int32_t out_length = 0;
    u_strToUTF8(nullptr, 0, &out_length, lowered.data(), lowered_length, &status);
    std::string out(static_cast<std::size_t>(out_length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), out_length, nullptr, lowered.data(), lowered_length, &status);
    if (U_FAILURE(status)) return valid;
    return out;
}

namespace {

// The length of the white-space character at `at`, or 0 when none starts there.
std::size_t white_space_at(const char* at, const char* end) {
    const auto first = static_cast<unsigned char>(*at);
    if (first < 0x80) return (first == ' ' || (first >= 0x09 && first <= 0x0D)) ? 1 : 0;
    const std::size_t length = json::utf8_sequence_length(at, end);
    if (length == 0) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(at[i])); };
    char32_t c = length == 2 ? (byte(0) & 0x1F) : length == 3 ? (byte(0) & 0x0F) : (byte(0) & 0x07);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3F);
    return platform::is_white_space(c) ? length : 0;
}

}  // namespace

bool contains_white_space(std::string_view text) {
    const char* end = text.data() + text.size();
    for (const char* at = text.data(); at < end; ++at) {
        if (white_space_at(at, end) > 0) return true;
    }
    return false;
}

std::vector<std::string_view> split_white_space(std::string_view text, std::size_t max_tokens) {
    std::vector<std::string_view> tokens;
    const char* end = text.data() + text.size();
    const char* at = text.data();
    while (at < end && tokens.size() < max_tokens) {
        while (at < end) {
            const std::size_t space = white_space_at(at, end);
            if (space == 0) break;
            at += space;
        }
        const char* start = at;
        while (at < end && white_space_at(at, end) == 0) ++at;
        if (at > start) tokens.emplace_back(start, static_cast<std::size_t>(at - start));
    }
    return tokens;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace ombly::git
