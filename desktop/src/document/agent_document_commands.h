// The three UI commands through which the web UI carries out an AI agent's edits: resolve a
// path, save, and move a document to the trash, all confined to the workspace folder.
#pragma once

#include "base/result.h"
#include "json/value.h"
#include "shell/command_arguments.h"
#include "shell/ui_command_surface.h"

namespace ombly::desktop {

void add_agent_document_commands(UiCommandSurface& surface);

// What one call answers: the JSON result, or the value it is rejected with (the
// DocumentCommandError object, or a plain message).
using AgentDocumentAnswer = Result<json::Value, json::Value>;

// The work of each command from its decoded arguments; the commands run it on the blocking
// pool, since it blocks on file I/O.
AgentDocumentAnswer resolve_agent_document_path_work(const AgentDocumentPathArgs& args);
AgentDocumentAnswer save_agent_document_work(const project::AgentSaveRequest& args);
AgentDocumentAnswer trash_agent_document_work(const TrashAgentDocumentArgs& args);

}  // namespace ombly::desktop
