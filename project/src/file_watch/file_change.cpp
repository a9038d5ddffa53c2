#include "file_watch/file_change.h"

#include "base/text/lossy_decode.h"
#include "base/text/utf8.h"
#include "platform/text/case_mapping.h"

namespace ombly::project {

std::string_view event_type_name(FileChangeKind kind) {
    switch (kind) {
        case FileChangeKind::Opened: return "opened";
        case FileChangeKind::Reloaded: return "reloaded";
        case FileChangeKind::Deleted: return "deleted";
        case FileChangeKind::Rescan: return "rescan";
    }
    return "rescan";
}

std::string path_text(std::string_view path) {
    std::string text;
    for (const char32_t c : text::to_utf32_lossy(path)) text::append_utf8(text, c);
    return text;
}

}  // namespace ombly::project
