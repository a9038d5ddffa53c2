#include "host/core_request_bridge.h"

#include "json/reader.h"
#include "json/writer.h"

namespace ombly::desktop {

std::string run_core_command(CoreHost& host, const std::string& window_label, const std::string& request_text) {
    auto request = json::parse(request_text);
    if (!request) return host.core.handle(request_text);
    const json::Value* command = request->is_object() ? request->find("command") : nullptr;
    const std::string name = command && command->is_string() ? command->as_string() : std::string();
    if (is_indexing_command(name)) return run_indexing_command(host, window_label, std::move(*request), request_text);
    if (is_index_guarded_command(name)) return run_index_guarded_command(host, *request, request_text);
    return host.core.handle(request_text);
}

std::string run_core_job(CoreHost& host, const std::string& window_label, const std::string& request_text,
                         const IndexingAnnouncer& announce) {
    const auto noted = note_indexing_revision(host, window_label, request_text);
    std::string reply = run_core_command(host, window_label, request_text);
    announce_indexing_refresh(announce, request_text, reply, noted);
    return reply;
}

std::string task_failure_reply(const std::string& details) {
    json::Object error;
    error.append_new("code", "unknown");
    error.append_new("message", "The shared core operation could not complete");
    error.append_new("details", details);
    json::Object reply;
    reply.append_new("id", json::Value());
    reply.append_new("ok", false);
    reply.append_new("error", json::Value(std::move(error)));
    return json::write(json::Value(std::move(reply))).value();
}

}  // namespace ombly::desktop
