// An AI agent's save: the document save, confined to the workspace folder.
#pragma once

#include <optional>
#include <string>

#include "document_file/save_document.h"

namespace ombly::project {

struct AgentSaveRequest {
    std::string workspace;
    std::string path;  // absolute or relative to the workspace
    std::string content;
    std::optional<std::string> expected_content;
    std::optional<std::string> encoding;  // also the encoding of `expected_content`
    std::optional<std::string> expected_identity;
};

// Resolves the path (without the DocumentWriteGate), then saves through the folder that the
// resolution checked, with the baseline rules of every save.
DocumentResult<DocumentSaveResult> save_agent_document(const AgentSaveRequest& request);

}  // namespace ombly::project
