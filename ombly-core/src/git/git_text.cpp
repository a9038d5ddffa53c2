#include "git/git_text.h"

#include "json/utf8.h"

namespace ombly::git {

std::string decode_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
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

std::string trim_white_space(std::string_view text) {
    const auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace ombly::git
