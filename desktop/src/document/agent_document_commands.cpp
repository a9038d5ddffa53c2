#include "document/agent_document_commands.h"

#include "base/text/lossy_decode.h"
#include "base/text/utf8.h"
#include "document/document_json.h"
#include "document_file/agent_document_path.h"
#include "document_file/agent_document_removal.h"
#include "document_file/agent_document_save.h"
#include "json/writer.h"

namespace ombly::desktop {

namespace {

json::Value rejection(project::DocumentIoError error) {
    error.text = text::decode_utf8_lossy(error.text);
    return encode_command_error(document_error_from_io(error));
}

// Runs `work` on the blocking pool with its own copy of the arguments and answers the call;
// a task that ends without an answer gives DOCUMENT_WORKER_FAILED.
template <typename Args, AgentDocumentAnswer (*Work)(const Args&)>
void run_on_pool(CommandCall& call, const Args& arguments) {
    std::optional<AgentDocumentAnswer> answer;
    auto done = call.shell.app.run_blocking([&answer, args = arguments] { answer.emplace(Work(args)); });
    if (!done || !answer) {
        const std::string details = done ? "The worker ended without a result" : done.error();
        call.invocation.responder.reject(json::write(encode_command_error(document_worker_failed(text::decode_utf8_lossy(details)))).value());
        return;
    }
    if (!*answer) {
        call.invocation.responder.reject(json::write(answer->error()).value());
        return;
    }
    call.resolve(answer->value());
}

}  // namespace

AgentDocumentAnswer resolve_agent_document_path_work(const AgentDocumentPathArgs& args) {
    auto resolved = project::resolve_agent_path(args.workspace, args.path);
    if (!resolved) return fail(rejection(resolved.error()));
    // Folder names on disk are bytes; the UI can only take text.
    if (!text::is_valid_utf8(*resolved)) return fail(json::Value("path contains invalid UTF-8 characters"));
    return json::Value(std::move(*resolved));
}

AgentDocumentAnswer save_agent_document_work(const project::AgentSaveRequest& request) {
    auto saved = project::save_agent_document(request);
    if (!saved) return fail(rejection(saved.error()));
    return encode_document_save_result(*saved);
}

AgentDocumentAnswer trash_agent_document_work(const TrashAgentDocumentArgs& args) {
    auto removed = project::remove_agent_document(args.workspace, args.path, args.expected_identity);
    if (!removed) return fail(rejection(removed.error()));
    return json::Value();
}

void add_agent_document_commands(UiCommandSurface& surface) {
    surface.add_body("resolve_agent_document_path",
                     &run_on_pool<AgentDocumentPathArgs, &resolve_agent_document_path_work>);
    surface.add_body("save_agent_document", &run_on_pool<project::AgentSaveRequest, &save_agent_document_work>);
    surface.add_body("trash_agent_document", &run_on_pool<TrashAgentDocumentArgs, &trash_agent_document_work>);
}

}  // namespace ombly::desktop
