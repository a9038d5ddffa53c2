#include "document_file/save_document.h"

#include <cerrno>
#include <cstring>
#include <future>
#include <system_error>

#include "document_file/document_encoding.h"
#include "document_file/document_write_gate.h"
#include "document_file/move_document_file.h"
#include "document_file/read_document_bytes.h"
#include "document_file/staging_file.h"
#include "platform/files/file_status.h"
#include "platform/files/open_file.h"
#include "platform/files/path_calls.h"
#include "platform/log/log_sink.h"

namespace ombly::project {

namespace {

namespace pfs = platform::files;
using platform::files::UniqueFd;

DocumentIoError invalid_path_or_size() {
    return DocumentIoError::make(DocumentIoErrorKind::InvalidInput, "Invalid document path or size");
}

struct PathParts {
    std::string parent;
    std::string name;
};

// An absolute path whose last component names a file: "/a/b" gives "/a" and "b".
std::optional<PathParts> split_document_path(const std::string& path) {
    if (!path.starts_with('/')) return std::nullopt;
    const std::size_t slash = path.rfind('/');
    std::string name = path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return PathParts{slash == 0 ? std::string("/") : path.substr(0, slash), std::move(name)};
}

DocumentConflict conflict_from(const DocumentBytes& state, DocumentEncoding expected) {
    if (!state) return DocumentConflict{};
    auto text = decode_document_text(expected, *state);
    return DocumentConflict{text ? std::optional<std::string>(std::move(*text)) : std::nullopt,
                            document_identity(*state)};
}

bool matches_baseline(const std::optional<DocumentIdentity>& now, const std::optional<DocumentIdentity>& baseline) {
    if (!baseline) return !now;
    return now && *now == *baseline;
}

// The checks hash the document without holding it; only a conflict reads it whole, to answer
// with the text and identity that are on disk now.
DocumentResult<DocumentSaveResult> conflict_now(int directory, const std::string& name, DocumentEncoding expected) {
    auto now = read_document_bytes_at(directory, name);
    if (!now) return fail(std::move(now).error());
    return DocumentSaveResult(conflict_from(*now, expected));
}

DocumentIoError document_error(const platform::IoError& error) {
    return DocumentIoError::from_errno(platform::error_number(error));
}

Status<DocumentIoError> write_all(int fd, std::string_view bytes) {
    if (auto written = pfs::write_all(fd, bytes); !written) return fail(document_error(written.error()));
    return Ok{};
}

int flush_file(int fd) {
    const auto flushed = pfs::flush(fd);
    return flushed ? 0 : platform::error_number(flushed.error());
}

// Flushes the staging file on its own thread, so that the hashing the save still has to do
// (the new identity and the second check) runs while the disk works instead of after it.
// The future's destructor waits, so the descriptor outlives the flush on every path.
std::future<int> start_flush(int fd) {
    try {
        return std::async(std::launch::async, &flush_file, fd);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, &flush_file, fd);  // no thread to spare: flush when asked
    }
}

// Gives the staging file the document's owner and permission bits, so the swap keeps them.
// Only a privileged process may give a file away; others keep their own ownership (EPERM).
Status<DocumentIoError> copy_attributes(int directory, const std::string& name, int staging_fd) {
    const auto info = pfs::file_status_at(directory, name, true);
    if (!info) return Ok{};
    if (auto owned = pfs::set_owner(staging_fd, info->owner, info->group); !owned && owned.error().os_code != EPERM) {
        return fail(document_error(owned.error()));
    }
    if (auto moded = pfs::set_permissions(staging_fd, info->permissions); !moded) return fail(document_error(moded.error()));
    return Ok{};
}

void sync_directory(int directory) {
    if (auto flushed = pfs::flush(directory); !flushed) {
        platform::log::warn(kDocumentFileLog, "Could not flush document folder: " + document_error(flushed.error()).text);
    }
}

// The file taken out by the swap was not the baseline, and swapping it back failed: the
// staging name now holds another program's file, which must never be removed with the
// staging file. With the document's name free it goes back there; otherwise it stays where
// it is and the failure names it.
DocumentResult<DocumentSaveResult> put_back_taken_out(int directory, StagingFile& staging, const std::string& name,
                                                      DocumentEncoding expected, int exchange_error) {
    if (exchange_error == ENOENT && move_document_file(directory, staging.name(), name)) {
        sync_directory(directory);
        return conflict_now(directory, name, expected);
    }
    DocumentIoError error = DocumentIoError::from_errno(exchange_error);
    error.text += "; the file found in the document's place is kept as " + staging.name();
    staging.keep();
    return fail(std::move(error));
}

// The swap for an existing document. The entries are exchanged, so that the file taken out
// can be proved to be the baseline: anything else (a change or a link that landed after the
// second check) is exchanged back and answered with a conflict.
DocumentResult<DocumentSaveResult> replace_document(int directory, StagingFile& staging, const std::string& name,
                                                    const DocumentIdentity& baseline, DocumentEncoding expected,
                                                    const DocumentIdentity& new_identity) {
    if (auto exchanged = pfs::exchange_at(directory, staging.name(), name); !exchanged) {
        const int error = exchanged.error().os_code;
        if (error == ENOENT) {
            // The document was deleted after the second check: nothing to replace, a conflict.
            // Unless the document is there and it is our staging file that went missing.
            if (pfs::file_status_at(directory, name, false))
                return fail(DocumentIoError::from_errno(ENOENT));
            return DocumentSaveResult(DocumentConflict{});
        }
        if (error != EINVAL) return fail(DocumentIoError::from_errno(platform::error_number(exchanged.error())));
        // A file system without exchange: a plain rename still replaces the entry, never a target.
        if (auto renamed = pfs::rename_at(directory, staging.name(), directory, name); !renamed) {
            return fail(DocumentIoError::from_errno(platform::error_number(renamed.error())));
        }
        sync_directory(directory);
        return DocumentSaveResult(DocumentSaved{new_identity});
    }
    auto taken_out = document_identity_at(directory, staging.name());
    if (taken_out && matches_baseline(*taken_out, baseline)) {
        sync_directory(directory);
        return DocumentSaveResult(DocumentSaved{new_identity});
    }
    if (auto exchanged = pfs::exchange_at(directory, staging.name(), name); !exchanged) {
        return put_back_taken_out(directory, staging, name, expected, platform::error_number(exchanged.error()));
    }
    sync_directory(directory);
    return conflict_now(directory, name, expected);
}

DocumentResult<DocumentSaveResult> create_document(int directory, const StagingFile& staging, const std::string& name,
                                                   const DocumentIdentity& new_identity) {
    if (auto moved = move_document_file(directory, staging.name(), name); !moved) return fail(std::move(moved).error());
    sync_directory(directory);
    return DocumentSaveResult(DocumentSaved{new_identity});
}

struct Prepared {
    DocumentEncoding expected_encoding;
    std::string bytes;
    std::optional<DocumentIdentity> baseline;
    PathParts parts;
};

DocumentResult<Prepared> prepare(const DocumentSaveRequest& request) {
    auto encoding = parse_document_encoding(request.encoding);
    if (!encoding) return fail(std::move(encoding).error());
    auto expected = parse_document_encoding(request.expected_encoding ? request.expected_encoding : request.encoding);
    if (!expected) return fail(std::move(expected).error());
    auto bytes = encode_document_text(*encoding, request.content);
    if (!bytes) return fail(std::move(bytes).error());
    auto parts = split_document_path(request.path);
    if (!parts || bytes->size() > MAX_DOCUMENT_BYTES) return fail(invalid_path_or_size());
    std::optional<DocumentIdentity> baseline = request.expected_identity;
    if (!baseline && request.expected_content) {
        auto old_bytes = encode_document_text(*expected, *request.expected_content);
        if (!old_bytes) return fail(std::move(old_bytes).error());
        baseline = document_identity(*old_bytes);
    }
    return Prepared{*expected, std::move(*bytes), std::move(baseline), std::move(*parts)};
}

DocumentResult<DocumentSaveResult> save_in_directory(int directory, const DocumentSaveRequest& request,
                                                     const Prepared& p) {
    const std::string& name = p.parts.name;
    auto state = document_identity_at(directory, name);
    if (!state) return fail(std::move(state).error());
    if (!matches_baseline(*state, p.baseline)) return conflict_now(directory, name, p.expected_encoding);
    if (*state) {
        const auto writable = pfs::check_writable_at(directory, name);
        const int error = writable ? 0 : writable.error().os_code;
        if (error == EACCES || error == EROFS || error == EPERM) {
            return fail(DocumentIoError::make(DocumentIoErrorKind::PermissionDenied, "Document is read-only"));
        }
    }
    auto staging = StagingFile::create(directory);
    if (!staging) return fail(std::move(staging).error());
    if (auto written = write_all(staging->fd(), p.bytes); !written) return fail(std::move(written).error());
    if (auto mode = copy_attributes(directory, name, staging->fd()); !mode) return fail(std::move(mode).error());
    std::future<int> flushed = start_flush(staging->fd());
    const DocumentIdentity new_identity = document_identity(p.bytes);
    auto fresh = document_identity_at(directory, name);
    if (const int error = flushed.get(); error != 0) return fail(DocumentIoError::from_errno(error));
    staging->close();
    if (!fresh) return fail(std::move(fresh).error());
    if (!matches_baseline(*fresh, p.baseline)) return conflict_now(directory, name, p.expected_encoding);
    if (request.expected_content) {
        // Checked above: an existing document always has a baseline here.
        return replace_document(directory, *staging, name, *p.baseline, p.expected_encoding, new_identity);
    }
    return create_document(directory, *staging, name, new_identity);
}

DocumentResult<DocumentSaveResult> save_under_gate(const DocumentSaveRequest& request, const Prepared& p) {
    auto directory = pfs::open_readable_folder(p.parts.parent);
    if (!directory) {
        const DocumentIoError error = DocumentIoError::from_errno(platform::error_number(directory.error()));
        // A missing folder means a missing document: with a baseline that is a conflict.
        if (error.kind == DocumentIoErrorKind::NotFound && p.baseline) return DocumentSaveResult(DocumentConflict{});
        return fail(error);
    }
    return save_in_directory(directory->get(), request, p);
}

}  // namespace

DocumentResult<DocumentSaveResult> save_document(const DocumentSaveRequest& request) {
    auto prepared = prepare(request);
    if (!prepared) return fail(std::move(prepared).error());
    DocumentWriteGateHold gate;
    if (!gate.held()) return fail(document_write_gate_failed());
    return save_under_gate(request, *prepared);
}

DocumentResult<DocumentSaveResult> save_document_at(int directory, const DocumentSaveRequest& request) {
    auto prepared = prepare(request);
    if (!prepared) return fail(std::move(prepared).error());
    DocumentWriteGateHold gate;
    if (!gate.held()) return fail(document_write_gate_failed());
    return save_in_directory(directory, request, *prepared);
}

}  // namespace ombly::project
