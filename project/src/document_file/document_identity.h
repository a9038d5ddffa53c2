// The identity of a document: SHA-256 of its bytes exactly as stored, 64 lowercase hex digits.
#pragma once

#include <string>
#include <string_view>

namespace ombly::project {

using DocumentIdentity = std::string;

DocumentIdentity document_identity(std::string_view bytes);

}  // namespace ombly::project
