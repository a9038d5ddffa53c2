#include "git/lossy_text.h"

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

}  // namespace ombly::git
