// What a window hands the document watcher, and what comes back to it: one open document to
// watch, and one report that such a document changed on disk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ombly::project {

// One open document of a window.
struct DocumentWatch {
    std::string id;    // the window's own name for the document; echoed in every report
    std::string path;  // absolute; its normalised form once the watcher has accepted it

    friend bool operator==(const DocumentWatch&, const DocumentWatch&) = default;
};

// One document of one window that changed on disk.
struct DocumentFileChange {
    std::string owner;  // the label of the window whose lease holds the document
    std::string id;
    std::string path;   // as stored in the lease
    std::uint64_t generation = 0;  // of the lease when the change was seen

    friend bool operator==(const DocumentFileChange&, const DocumentFileChange&) = default;
};

// Where reports go. Called on the directory watcher's event thread, one report at a time, so
// it must be safe to call from that thread while other threads use the watcher.
using DocumentChangeSink = std::function<void(DocumentFileChange)>;

}  // namespace ombly::project
