#include "file_watch/file_change.h"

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
    for (const char32_t c : platform::text::to_utf32(path)) platform::text::append_utf8(text, c);
    return text;
}

}  // namespace ombly::project
