#include "git/git_handlers.h"

#include "base/text/lossy_decode.h"

#include <chrono>

#include "authentication/authentication_registry.h"
#include "authentication/secret_text.h"
#include "git/execution_policy.h"
#include "git/wire/auth_respond.h"
#include "git_host/git_executable.h"
#include "git_host/version_detection.h"
#include "remote/workspace.h"

namespace ombly::git {
namespace {

// The answer leaves the request buffers as soon as it has been read.
void wipe_payload_answer(CommandCall& call) {
    if (json::Object* payload = call.payload.if_object()) {
        if (json::Value* answer = payload->find("answer"); answer && answer->is_string()) {
            authentication::wipe(answer->as_string());
        }
    }
}

template <typename Request>
CoreResult<json::Value> serve_auth_respond(CommandCall& call) {
    auto request = decode_payload<Request>(call);
    wipe_payload_answer(call);
    if (!request) return fail(std::move(request).error());
    authentication::AuthenticationAnswer answer;
    if (request->answer) {
        answer.emplace(*request->answer);
        authentication::wipe(*request->answer);
    }
    const bool accepted = call.context.core.authentication().respond(request->request_id, std::move(answer));
    json::Object reply;
    reply.append_new("accepted", json::Value(accepted));
    return json::Value(std::move(reply));
}

}  // namespace

CoreResult<json::Value> serve_git_auth_respond(CommandCall& call) { return serve_auth_respond<git::wire::GitAuthRespondRequest>(call); }

CoreResult<json::Value> serve_remote_auth_respond(CommandCall& call) {
    return serve_auth_respond<git::wire::RemoteAuthRespondRequest>(call);
}

CoreResult<json::Value> serve_git_executable(CommandCall& call) { return git_version(call.context); }

CoreResult<json::Value> git_version(const RequestContext& context) {
    if (context.remote()) {
        return fail(CoreError::make(CoreErrorCode::NotSupported, "Git on a remote workspace is not available in this build"));
    }
    json::Object reply;
    const auto executable = git_host::find_git_executable(context.git_policy.executable);
    if (!executable) {
        reply.append_new("executable", json::Value());
        reply.append_new("version", json::Value());
        return json::Value(std::move(reply));
    }
    const auto start = std::chrono::steady_clock::now();
    const auto version = git_host::detect_version(
        *executable, [&] { return std::chrono::steady_clock::now() - start >= std::chrono::seconds(5); });
    reply.append_new("executable", json::Value(text::decode_utf8_lossy(*executable)));
    reply.append_new("version", version ? json::Value(*version) : json::Value());
    return json::Value(std::move(reply));
}

}  // namespace ombly::git
