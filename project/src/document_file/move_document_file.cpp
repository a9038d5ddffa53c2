#include "document_file/move_document_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace ombly::project {

Status<DocumentIoError> move_document_file(int directory, const std::string& from, const std::string& to) {
    if (::renameat2(directory, from.c_str(), directory, to.c_str(), RENAME_NOREPLACE) == 0) return Ok{};
    if (errno != EINVAL) return fail(DocumentIoError::from_errno(errno));
    // Without RENAME_NOREPLACE a hard link refuses an existing name just the same; the old
    // name is dropped once the new one holds the file.
    if (::linkat(directory, from.c_str(), directory, to.c_str(), 0) != 0) return fail(DocumentIoError::from_errno(errno));
    if (::unlinkat(directory, from.c_str(), 0) != 0) return fail(DocumentIoError::from_errno(errno));
    return Ok{};
}

}  // namespace ombly::project
