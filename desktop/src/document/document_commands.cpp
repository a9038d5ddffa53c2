#include "document/document_commands.h"

#include "document/document_json.h"
#include "json/writer.h"
#include "shell/command_arguments.h"

namespace ombly::desktop {

namespace {

template <typename T>
using Outcome = project::DocumentResult<T>;

void reject_with(const CommandCall& call, const DocumentCommandError& error) {
    call.invocation.responder.reject(json::write(encode_command_error(error)).value());
}

// Runs `body` on the blocking pool with owned arguments and answers the call: the encoded
// result, the error object of a failure, or DOCUMENT_WORKER_FAILED when the task itself ended
// without a result.
template <typename T, typename Body, typename Encode>
void answer_from_worker(CommandCall& call, Body body, Encode encode) {
    std::optional<Outcome<T>> outcome;
    auto done = call.shell.app.run_blocking([&] { outcome.emplace(body()); });
    if (!done || !outcome) return reject_with(call, document_worker_failed(done ? "The worker ended without a result" : done.error()));
    if (!*outcome) return reject_with(call, document_error_from_io(outcome->error()));
    call.resolve(encode(outcome->value()));
}

void read_document_file(CommandCall& call, const PathArgs& args) {
    const std::string path = args.path;
    answer_from_worker<std::optional<project::DocumentSnapshot>>(
        call, [path] { return project::read_document(path, std::nullopt); },
        [](const std::optional<project::DocumentSnapshot>& snapshot) {
            return snapshot ? json::Value(snapshot->content) : json::Value();
        });
}

void read_document_file_details(CommandCall& call, const ReadDocumentDetailsArgs& args) {
    const std::string path = args.path;
    const std::optional<std::string> encoding = args.encoding;
    answer_from_worker<std::optional<project::DocumentSnapshot>>(
        call, [path, encoding] { return project::read_document(path, encoding); },
        [](const std::optional<project::DocumentSnapshot>& snapshot) {
            return snapshot ? encode_document_snapshot(*snapshot) : json::Value();
        });
}

void read_document_file_change(CommandCall& call, const ReadDocumentChangeArgs& args) {
    const std::string path = args.path;
    const std::optional<std::string> encoding = args.encoding;
    const std::optional<std::string> known = args.known_identity;
    answer_from_worker<project::DocumentChange>(
        call, [path, encoding, known] { return project::read_document_change(path, encoding, known); },
        &encode_document_change);
}

void save_document_file(CommandCall& call, const project::DocumentSaveRequest& args) {
    answer_from_worker<project::DocumentSaveResult>(
        call, [request = args] { return project::save_document(request); },
        &encode_document_save_result);
}

}  // namespace

void add_document_commands(UiCommandSurface& surface) {
    surface.add_body("read_document_file", &read_document_file);
    surface.add_body("read_document_file_details", &read_document_file_details);
    surface.add_body("read_document_file_change", &read_document_file_change);
    surface.add_body("save_document_file", &save_document_file);
}

}  // namespace ombly::desktop
