#include "document/document_json.h"

namespace ombly::desktop {

namespace {

using project::DocumentIoErrorKind;

json::Value optional_text(const std::optional<std::string>& text) { return text ? json::Value(*text) : json::Value(); }

json::Object with_status(std::string_view status) {
    json::Object object;
    object.append_new("status", json::Value(status));
    return object;
}

}  // namespace

DocumentCommandError document_error_from_io(const project::DocumentIoError& error) {
    switch (error.kind) {
        case DocumentIoErrorKind::Unsupported:
            return {"DOCUMENT_UNSUPPORTED", "Open a regular local file instead of a link.", error.text};
        case DocumentIoErrorKind::InvalidData:
            return {"DOCUMENT_INVALID_TEXT", "Open a supported text encoding and keep the file no larger than 32 MB.",
                    error.text};
        case DocumentIoErrorKind::PermissionDenied:
            return {"DOCUMENT_PERMISSION_DENIED", "Check file permissions and retry.", error.text};
        default:
            return {"DOCUMENT_IO_FAILED", "The file could not be accessed. Check its location and retry.", error.text};
    }
}

DocumentCommandError document_worker_failed(std::string details) {
    return {"DOCUMENT_WORKER_FAILED", "The file operation did not complete. Retry the operation.", std::move(details)};
}

json::Value encode_command_error(const DocumentCommandError& error) {
    json::Object object;
    object.append_new("code", json::Value(error.code));
    object.append_new("message", json::Value(error.message));
    object.append_new("details", json::Value(error.details));
    return json::Value(std::move(object));
}

json::Value encode_document_snapshot(const project::DocumentSnapshot& snapshot) {
    json::Object object;
    object.append_new("content", json::Value(snapshot.content));
    object.append_new("encoding", json::Value(snapshot.encoding));
    object.append_new("identity", json::Value(snapshot.identity));
    return json::Value(std::move(object));
}

json::Value encode_document_change(const project::DocumentChange& change) {
    if (std::holds_alternative<project::DocumentUnchanged>(change)) return json::Value(with_status("unchanged"));
    if (std::holds_alternative<project::DocumentMissing>(change)) return json::Value(with_status("missing"));
    json::Object object = with_status("changed");
    object.append_new("document", encode_document_snapshot(std::get<project::DocumentChanged>(change).document));
    return json::Value(std::move(object));
}

json::Value encode_document_save_result(const project::DocumentSaveResult& result) {
    if (const auto* saved = std::get_if<project::DocumentSaved>(&result)) {
        json::Object object = with_status("saved");
        object.append_new("identity", json::Value(saved->identity));
        return json::Value(std::move(object));
    }
    const auto& conflict = std::get<project::DocumentConflict>(result);
    json::Object object = with_status("conflict");
    object.append_new("content", optional_text(conflict.content));
    object.append_new("identity", optional_text(conflict.identity));
    return json::Value(std::move(object));
}

}  // namespace ombly::desktop
