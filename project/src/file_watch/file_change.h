// What the file watch service reports, and the interface it reports through.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ombly::project {

enum class FileChangeKind : std::uint8_t { Opened, Reloaded, Deleted, Rescan };

// "opened", "reloaded", "deleted" or "rescan": the `event_type` of the UI event.
std::string_view event_type_name(FileChangeKind kind);

struct WatchedFileChange {
    std::string path;  // valid UTF-8: what the path's bytes cannot say is U+FFFD
    FileChangeKind kind = FileChangeKind::Opened;

    friend bool operator==(const WatchedFileChange&, const WatchedFileChange&) = default;
};

// The path as text for the UI: ill-formed UTF-8 becomes U+FFFD.
std::string path_text(std::string_view path);

// Called from the threads of the file watcher's callers and from its watching thread; must
// not call back into the file watcher.
class FileWatchSink {
public:
    virtual ~FileWatchSink() = default;
    virtual void emit_change(WatchedFileChange change) = 0;
    virtual void emit_changes(std::vector<WatchedFileChange> changes) = 0;  // may be empty
};

}  // namespace ombly::project
