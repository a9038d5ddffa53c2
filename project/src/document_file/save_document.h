// The one path by which a document's text is written: only while the file on disk still has
// the caller's baseline, through an exclusive staging file beside it and an atomic swap.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "document_file/document_identity.h"
#include "document_file/document_io_error.h"

namespace ombly::project {

struct DocumentSaved {
    DocumentIdentity identity;
};
struct DocumentConflict {
    std::optional<std::string> content;        // null when missing or not decodable
    std::optional<DocumentIdentity> identity;  // null when missing
};
using DocumentSaveResult = std::variant<DocumentSaved, DocumentConflict>;

struct DocumentSaveRequest {
    std::string path;
    std::string content;
    std::optional<std::string> expected_content;
    std::optional<std::string> encoding;
    std::optional<std::string> expected_encoding;
    std::optional<std::string> expected_identity;
};

// Blocks on file I/O; callers run it on a worker thread.
DocumentResult<DocumentSaveResult> save_document(const DocumentSaveRequest& request);

// The same save through `directory`, the open folder that `request.path` names (its parent):
// a link swapped into the path after the caller opened the folder cannot redirect the write.
// The descriptor must allow reading, so that the folder can be flushed after the swap.
DocumentResult<DocumentSaveResult> save_document_at(int directory, const DocumentSaveRequest& request);

}  // namespace ombly::project
