// The one guarded read of a document: an ordinary file with a single name, at most
// MAX_DOCUMENT_BYTES. A path that does not exist is an outcome (missing), not a failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document_file/document_identity.h"
#include "document_file/document_io_error.h"

namespace ombly::project {

// The bytes, or nothing when the path does not exist.
using DocumentBytes = std::optional<std::string>;

DocumentResult<DocumentBytes> read_document_bytes(const std::string& path);

// The same read of `name` inside the open directory `directory`: the save uses it so that
// every check looks at the entry that the swap will replace.
DocumentResult<DocumentBytes> read_document_bytes_at(int directory, const std::string& name);

// The identity of the document under the same rules, or nothing when it does not exist. The
// bytes are hashed as they are read and never held whole, so a check costs no 32 MiB buffer.
DocumentResult<std::optional<DocumentIdentity>> document_identity_at(int directory, const std::string& name);

}  // namespace ombly::project
