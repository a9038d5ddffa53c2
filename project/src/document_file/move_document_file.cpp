#include "document_file/move_document_file.h"

#include "platform/files/open_file.h"

namespace ombly::project {

Status<DocumentIoError> move_document_file(int directory, const std::string& from, const std::string& to) {
    auto renamed = platform::files::rename_without_replacing_at(directory, from, to);
    if (!renamed) return fail(DocumentIoError::from_errno(platform::error_number(renamed.error())));
    return Ok{};
}

}  // namespace ombly::project
