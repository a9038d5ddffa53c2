// Reading a document as a snapshot, and polling it by identity without decoding.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "document_file/document_identity.h"
#include "document_file/document_io_error.h"

namespace ombly::project {

struct DocumentSnapshot {
    std::string content;
    std::string encoding;  // always one of the sixteen labels
    DocumentIdentity identity;
};

struct DocumentUnchanged {};
struct DocumentMissing {};
struct DocumentChanged {
    DocumentSnapshot document;
};
using DocumentChange = std::variant<DocumentUnchanged, DocumentMissing, DocumentChanged>;

DocumentResult<DocumentSnapshot> decode_document(std::string_view bytes, const std::optional<std::string>& label);
// Nothing when the file is missing.
DocumentResult<std::optional<DocumentSnapshot>> read_document(const std::string& path,
                                                              const std::optional<std::string>& label);
DocumentResult<DocumentChange> read_document_change(const std::string& path, const std::optional<std::string>& label,
                                                     const std::optional<std::string>& known_identity);

}  // namespace ombly::project
