#include "base/text/lossy_decode.h"

#include "base/text/utf8.h"

namespace ombly::text {

std::string decode_utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t ascii = ascii_prefix_length(bytes.substr(at));
        out.append(bytes.substr(at, ascii));
        at += ascii;
        if (at == bytes.size()) break;
        const std::size_t start = at;
        if (next_scalar(bytes, at)) {
            out.append(bytes.substr(start, at - start));
        } else {
            out.append(kReplacementUtf8);
        }
    }
    return out;
}

std::string decode_utf8_lossy(std::string&& bytes) {
    if (is_valid_utf8(bytes)) return std::move(bytes);
    return decode_utf8_lossy(std::string_view(bytes));
}

std::u32string to_utf32_lossy(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) out.push_back(next_scalar(bytes, at).value_or(kReplacementCharacter));
    return out;
}

}  // namespace ombly::text
