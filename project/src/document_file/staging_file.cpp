#include "document_file/staging_file.h"

#include <cerrno>
#include <cstring>

#include "document_file/document_write_gate.h"
#include "platform/files/open_file.h"
#include "platform/files/path_calls.h"
#include "platform/log/log_sink.h"
#include "platform/system/this_process.h"

namespace ombly::project {

DocumentResult<StagingFile> StagingFile::create(int directory) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = ".ombly-document-" + std::to_string(platform::system::current_process_id()) + "-" +
                           std::to_string(next_staging_sequence()) + ".tmp";
        auto fd = platform::files::create_new_file_at(directory, name);
        if (fd) return StagingFile(directory, std::move(name), std::move(fd).value());
        if (fd.error().os_code != EEXIST) return fail(DocumentIoError::from_errno(platform::error_number(fd.error())));
    }
    return fail(DocumentIoError::make(DocumentIoErrorKind::Other, "Could not stage document"));
}

StagingFile::StagingFile(StagingFile&& other) noexcept
    : directory_(other.directory_), name_(std::move(other.name_)), fd_(std::move(other.fd_)) {
    other.name_.clear();
}

StagingFile::~StagingFile() {
    fd_.reset();
    if (name_.empty()) return;
    if (auto removed = platform::files::remove_at(directory_, name_); !removed && removed.error().os_code != ENOENT) {
        platform::log::warn(kDocumentFileLog, "Could not remove document staging file: " +
                                                  DocumentIoError::from_errno(platform::error_number(removed.error())).text);
    }
}

}  // namespace ombly::project
