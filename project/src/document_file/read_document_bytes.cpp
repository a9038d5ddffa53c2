#include "document_file/read_document_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/files/beneath.h"
#include "platform/files/path_calls.h"

namespace ombly::project {

namespace {

DocumentIoError not_regular() {
    return DocumentIoError::make(DocumentIoErrorKind::Unsupported,
                                 "Document must be a regular file, not a symbolic link");
}

DocumentIoError too_large() {
    return DocumentIoError::make(DocumentIoErrorKind::InvalidData, "Document exceeds the 32 MB editing limit");
}

using GuardedDocument = std::optional<platform::files::UniqueFd>;

// Opens the document for reading under the refusal rules: nothing when it does not exist.
DocumentResult<GuardedDocument> open_guarded(int directory, const std::string& name) {
    const auto entry = platform::files::status_at(directory, name, AT_SYMLINK_NOFOLLOW);
    if (!entry) {
        const DocumentIoError error = DocumentIoError::from_errno(platform::error_number(entry.error()));
        if (error.kind == DocumentIoErrorKind::NotFound) return GuardedDocument{};
        return fail(error);
    }
    if (!S_ISREG(entry->st_mode)) return fail(not_regular());
    // O_NOFOLLOW and O_NONBLOCK: an entry swapped for a link or a FIFO since the look-up is
    // refused instead of followed or waited on. One descriptor serves the link count and
    // the content, so both describe the same file.
    auto opened = platform::files::open_at(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (!opened) {
        if (opened.error().os_code == ELOOP) return fail(not_regular());
        return fail(DocumentIoError::from_errno(platform::error_number(opened.error())));
    }
    platform::files::UniqueFd fd = std::move(opened).value();
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(DocumentIoError::from_errno(errno));
    if (!S_ISREG(info.st_mode)) return fail(not_regular());
    if (info.st_nlink != 1) {
        return fail(DocumentIoError::make(DocumentIoErrorKind::Unsupported,
                                          "Hard-linked documents require an explicit copy"));
    }
    return GuardedDocument(std::move(fd));
}

}  // namespace

DocumentResult<DocumentBytes> read_document_bytes_at(int directory, const std::string& name) {
    auto opened = open_guarded(directory, name);
    if (!opened) return fail(std::move(opened).error());
    if (!*opened) return DocumentBytes{};
    auto bytes = platform::files::read_regular((*opened)->get(), MAX_DOCUMENT_BYTES);
    if (!bytes) return fail(DocumentIoError::from_errno(bytes.error()));
    if (bytes->size() > MAX_DOCUMENT_BYTES) return fail(too_large());
    return DocumentBytes(std::move(*bytes));
}

DocumentResult<std::optional<DocumentIdentity>> document_identity_at(int directory, const std::string& name) {
    auto opened = open_guarded(directory, name);
    if (!opened) return fail(std::move(opened).error());
    if (!*opened) return std::optional<DocumentIdentity>{};
    constexpr std::size_t kChunk = 1 << 20;
    const auto chunk = std::make_unique<char[]>(kChunk);
    DocumentIdentityStream identity;
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t n = ::read((*opened)->get(), chunk.get(), kChunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(DocumentIoError::from_errno(errno));
        }
        if (n == 0) break;
        total += static_cast<std::uint64_t>(n);
        if (total > MAX_DOCUMENT_BYTES) return fail(too_large());
        identity.add(std::string_view(chunk.get(), static_cast<std::size_t>(n)));
    }
    return std::optional<DocumentIdentity>(identity.finish());
}

DocumentResult<DocumentBytes> read_document_bytes(const std::string& path) {
    return read_document_bytes_at(AT_FDCWD, path);
}

}  // namespace ombly::project
