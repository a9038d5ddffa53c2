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

}  // namespace ombly::project
