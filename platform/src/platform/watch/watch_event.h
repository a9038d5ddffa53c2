// What a file-system watch reports: one change with the paths it concerns. The same record
// serves the plain directory watcher and the debounced one, whatever the system backend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ombly::platform::watch {

// How much of a watched folder a watch covers.
enum class RecursiveMode : std::uint8_t {
    Recursive,     // the folder and every folder below it, also those created later
    NonRecursive,  // the folder's own entries (or a single file)
};

enum class WatchEventKind : std::uint8_t {
    Access,  // a file was read or closed after writing; nothing changed by itself
    Create,
    Modify,  // see ModifyKind
    Remove,
    Any,     // the backend cannot tell what happened
    Other,   // not a change of one entry: for example the queue overflowed
};

// What a Modify event changed. The rename sub-kinds say which names its paths are.
enum class ModifyKind : std::uint8_t {
    None,        // the event is not a Modify event
    Data,
    Metadata,
    RenameFrom,  // the paths are old names; their new names are not known
    RenameTo,    // the paths are new names; their old names are not known
    RenameBoth,  // two paths: the old name first, the new name second
    RenameAny,   // renamed, but the backend cannot tell which side the path is
    Other,
};

struct WatchEvent {
    WatchEventKind kind = WatchEventKind::Any;
    ModifyKind modify = ModifyKind::None;
    // The watched folder joined with the entry's name; the watched path itself for events of
    // a watched file, or of the watched folder itself.
    std::vector<std::string> paths;
    // Events were lost (the system queue overflowed): the receiver must look at everything
    // it watches again instead of trusting the events it has.
    bool needs_rescan = false;

    bool is_rename() const {
        return kind == WatchEventKind::Modify && modify >= ModifyKind::RenameFrom &&
               modify <= ModifyKind::RenameAny;
    }
    friend bool operator==(const WatchEvent&, const WatchEvent&) = default;
};

inline WatchEvent make_watch_event(WatchEventKind kind, ModifyKind modify, std::vector<std::string> paths) {
    WatchEvent event;
    event.kind = kind;
    event.modify = modify;
    event.paths = std::move(paths);
    return event;
}

}  // namespace ombly::platform::watch
