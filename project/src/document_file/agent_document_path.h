// Where an AI agent's edit lands: the agent's path resolved against the workspace folder and
// confined to it. The folder is held open from the check on, so that every later step works
// on the folder that was checked, whatever links appear in the path meanwhile.
#pragma once

#include <string>

#include "document_file/document_io_error.h"
#include "platform/files/beneath.h"

namespace ombly::project {

struct AgentDocument {
    std::string path;                   // the canonical folder joined with the agent's file name
    platform::files::UniqueFd directory;   // that folder, held open once as an anchor
    std::string name;                   // the file name exactly as the agent gave it
};

// `path` is absolute or relative to `workspace`. Fails when the folder does not exist, when
// the document would lie outside the workspace folder (PermissionDenied), and when the entry
// fails the document checks; a missing file in an existing folder resolves.
DocumentResult<AgentDocument> open_agent_document(const std::string& workspace, const std::string& path);

// The resolved path alone.
DocumentResult<std::string> resolve_agent_path(const std::string& workspace, const std::string& path);

}  // namespace ombly::project
