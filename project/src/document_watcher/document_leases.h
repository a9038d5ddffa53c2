// The leases of the document watcher: per window, the documents it last asked to have watched,
// and the matching of changed paths against them.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "document_watcher/breakable_lock.h"
#include "document_watcher/document_paths.h"
#include "document_watcher/document_watch.h"

namespace ombly::project {

// The generation of a released lease. No later request of that window is below it, so a
// request still on its way when the window went is ignored.
inline constexpr std::uint64_t kReleasedGeneration = std::numeric_limits<std::uint64_t>::max();

// The accepted request of one window.
struct DocumentLease {
    std::uint64_t generation = 0;
    std::vector<DocumentWatch> documents;  // in request order, duplicates kept
};

// By window label, in byte order. A lease once made is never removed.
using DocumentLeases = std::map<std::string, DocumentLease>;

// The leases with their lock, shared by the watcher and its event handler.
struct LeaseTable {
    BreakableLock lock;
    DocumentLeases leases;  // guarded by lock
};

// One report per document that a changed path names, directly or through one of the
// document's folders; every document when `paths` is empty. Windows in label order, documents
// in lease order.
std::vector<DocumentFileChange> collect_document_changes(const DocumentLeases& leases,
                                                         const std::vector<std::string>& paths);

// The folders of every leased document, each once.
DirectorySet leased_directories(const DocumentLeases& leases);

}  // namespace ombly::project
