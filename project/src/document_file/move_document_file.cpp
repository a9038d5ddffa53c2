#include "document_file/move_document_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/path_calls.h"

namespace ombly::project {

Status<DocumentIoError> move_document_file(int directory, const std::string& from, const std::string& to) {
    namespace pfs = platform::files;
    const auto failure = [](const platform::IoError& error) {
        return fail(DocumentIoError::from_errno(platform::error_number(error)));
    };
    auto renamed = pfs::rename_at(directory, from, directory, to, RENAME_NOREPLACE);
    if (renamed) return Ok{};
    // A refusal of the names themselves (os_code 0) is final; EINVAL from the system means the
    // file system cannot promise RENAME_NOREPLACE.
    if (renamed.error().os_code != EINVAL) return failure(renamed.error());
    // Without RENAME_NOREPLACE a hard link refuses an existing name just the same; the old
    // name is dropped once the new one holds the file.
    if (auto linked = pfs::link_at(directory, from, directory, to); !linked) return failure(linked.error());
    if (auto removed = pfs::remove_at(directory, from); !removed) return failure(removed.error());
    return Ok{};
}

}  // namespace ombly::project
