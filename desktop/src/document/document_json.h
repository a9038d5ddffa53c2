// The JSON forms of the document commands: snapshots, changes, save results and the error
// object {"code", "message", "details"} that every document command fails with.
#pragma once

#include <string>

#include "document_file/document_io_error.h"
#include "document_file/document_read.h"
#include "document_file/save_document.h"
#include "json/value.h"

namespace ombly::desktop {

struct DocumentCommandError {
    std::string code;
    std::string message;
    std::string details;
};

DocumentCommandError document_error_from_io(const project::DocumentIoError& error);
// The worker task ended without a result; `details` is the runtime's account of it.
DocumentCommandError document_worker_failed(std::string details);
json::Value encode_command_error(const DocumentCommandError& error);

json::Value encode_document_snapshot(const project::DocumentSnapshot& snapshot);
json::Value encode_document_change(const project::DocumentChange& change);
json::Value encode_document_save_result(const project::DocumentSaveResult& result);

}  // namespace ombly::desktop
