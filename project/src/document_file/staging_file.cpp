#include "document_file/staging_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "document_file/document_write_gate.h"
#include "platform/log/log_sink.h"

namespace ombly::project {

DocumentResult<StagingFile> StagingFile::create(int directory) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = ".ombly-document-" + std::to_string(::getpid()) + "-" +
                           std::to_string(next_staging_sequence()) + ".tmp";
        platform::fs::UniqueFd fd(
            ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.valid()) return StagingFile(directory, std::move(name), std::move(fd));
        if (errno != EEXIST) return fail(DocumentIoError::from_errno(errno));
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
    if (::unlinkat(directory_, name_.c_str(), 0) != 0 && errno != ENOENT) {
        const int error = errno;
        platform::log::warn(kDocumentFileLog, "Could not remove document staging file: " + DocumentIoError::from_errno(error).text);
    }
}

}  // namespace ombly::project
