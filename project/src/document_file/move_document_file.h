// Moving a document to another name in its own folder without ever replacing a file.
#pragma once

#include <string>

#include "document_file/document_io_error.h"

namespace ombly::project {

// Renames `from` to `to`, both entries of the open folder `directory`. An existing `to`
// fails with the system's file-exists error (EEXIST) and both files stay as they were.
Status<DocumentIoError> move_document_file(int directory, const std::string& from, const std::string& to);

}  // namespace ombly::project
