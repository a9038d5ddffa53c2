#include "document_file/read_document_bytes.h"

#include <cerrno>
#include <memory>
#include <span>

#include "platform/files/beneath.h"
#include "platform/files/file_status.h"
#include "platform/files/open_file.h"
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
    const auto entry = platform::files::file_status_at(directory, name, false);
    if (!entry) {
        const DocumentIoError error = DocumentIoError::from_errno(platform::error_number(entry.error()));
        if (error.kind == DocumentIoErrorKind::NotFound) return GuardedDocument{};
        return fail(error);
    }
    if (!entry->is_file()) return fail(not_regular());
    // An entry swapped for a link or a FIFO since the look-up is refused instead of followed or
    // waited on. One descriptor serves the link count and
    // the content, so both describe the same file.
    auto opened = platform::files::open_for_reading_at(directory, name);
    if (!opened) {
        if (opened.error().os_code == ELOOP) return fail(not_regular());
        return fail(DocumentIoError::from_errno(platform::error_number(opened.error())));
    }
    platform::files::UniqueFd fd = std::move(opened).value();
    const auto info = platform::files::descriptor_status(fd.get());
    if (!info) return fail(DocumentIoError::from_errno(platform::error_number(info.error())));
    if (!info->is_file()) return fail(not_regular());
    if (info->links != 1) {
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
        const auto n = platform::files::read_some((*opened)->get(), std::span<char>(chunk.get(), kChunk));
        if (!n) return fail(DocumentIoError::from_errno(platform::error_number(n.error())));
        if (*n == 0) break;
        total += *n;
        if (total > MAX_DOCUMENT_BYTES) return fail(too_large());
        identity.add(std::string_view(chunk.get(), *n));
    }
    return std::optional<DocumentIdentity>(identity.finish());
}

DocumentResult<DocumentBytes> read_document_bytes(const std::string& path) {
    return read_document_bytes_at(platform::files::working_folder(), path);
}

}  // namespace ombly::project
