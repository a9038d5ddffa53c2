// Sending one document to the user's recycle bin (the freedesktop Trash), where the desktop
// can restore it. Never a permanent deletion: without a usable trash the file stays.
#pragma once

#include <string>

#include "document_file/document_io_error.h"

namespace ombly::project {

// `path` is the document's absolute path; `directory` and `name` are the open folder and the
// entry that the caller has checked. The trash is reached by path, so the path is first
// proved, without following any link, to name that very entry; afterwards the entry must
// have left the folder. Blocks; the caller holds the DocumentWriteGate.
Status<DocumentIoError> recycle_shell_document(const std::string& path, int directory, const std::string& name);

}  // namespace ombly::project
