// The failure value of the document layer: a kind the UI turns into an error code, and a text.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"

namespace ombly::project {

// Documents are read and saved up to this many bytes ("32 MB" in messages).
inline constexpr std::uint64_t MAX_DOCUMENT_BYTES = 33'554'432;

// The log target of the document layer's own warnings (retries, clean-up).
inline constexpr const char* kDocumentFileLog = "ombly_project::document_file";

enum class DocumentIoErrorKind { NotFound, PermissionDenied, Unsupported, InvalidData, InvalidInput, Other };

struct DocumentIoError {
    DocumentIoErrorKind kind = DocumentIoErrorKind::Other;
    std::string text;
    int os_error = 0;  // the errno of a platform failure, 0 for the layer's own refusals

    static DocumentIoError make(DocumentIoErrorKind kind, std::string text) { return {kind, std::move(text), 0}; }
    // A platform failure keeps its errno: "<system message> (os error N)".
    static DocumentIoError from_errno(int error);
};

template <typename T>
using DocumentResult = Result<T, DocumentIoError>;

}  // namespace ombly::project
