#include "document_file/agent_document_save.h"

#include "document_file/agent_document_path.h"
#include "platform/files/open_file.h"

namespace ombly::project {

DocumentResult<DocumentSaveResult> save_agent_document(const AgentSaveRequest& request) {
    auto document = open_agent_document(request.workspace, request.path);
    if (!document) return fail(std::move(document).error());
    // The checked folder itself, opened for reading so that the save can flush it.
    auto folder = platform::files::reopen_folder(document->directory.get());
    if (!folder) return fail(DocumentIoError::from_errno(platform::error_number(folder.error())));
    DocumentSaveRequest save;
    save.path = document->path;
    save.content = request.content;
    save.expected_content = request.expected_content;
    save.encoding = request.encoding;
    save.expected_encoding = request.encoding;
    save.expected_identity = request.expected_identity;
    return save_document_at(folder->get(), save);
}

}  // namespace ombly::project
