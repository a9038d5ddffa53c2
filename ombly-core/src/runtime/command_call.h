// What a command handler receives, and the helpers every handler shares: decoding the payload
// into the command's request record with the command's fixed failure message.
#pragma once

#include <optional>
#include <string>

#include "codec/codec.h"
#include "json/value.h"
#include "protocol/core_error.h"
#include "runtime/core.h"
#include "runtime/core_command.h"
#include "runtime/request_context.h"

namespace ombly {

struct CommandCall {
    CoreCommand command;
    const std::optional<std::string>& id;
    json::Value payload;  // moved out of the envelope; null when the request had none
    // The request's context: cancellation, Git policy, remote workspace, event receivers, and
    // the core whose tables the handler uses.
    RequestContext& context;
};

// `invalid_request` with the command's fixed message, and the decoder's description as
// details unless the command's failures carry none.
CoreError payload_failure(CoreCommand command, const codec::DecodeError& error);

// Decodes the payload into `Request`; on failure the command's own error.
template <typename Request>
CoreResult<Request> decode_payload(const CommandCall& call) {
    auto request = codec::decode<Request>(call.payload);
    if (!request) return fail(payload_failure(call.command, request.error()));
    return std::move(request).value();
}

// The payload's member `key` when it is a string.
const std::string* payload_text(const CommandCall& call, std::string_view key);

// The answer of a command whose serving part is not in this build.
CoreError not_available(CoreCommand command);

}  // namespace ombly
