// The one decode-run-encode step every handler family registers through: the payload becomes
// the command's request record (or the command's own payload failure), the command runs, and
// its answer is encoded for the reply.
#pragma once

#include <type_traits>
#include <utility>

#include "json/value.h"
#include "protocol/core_error.h"
#include "runtime/command_call.h"
#include "runtime/request_context.h"

namespace ombly {

namespace serve_detail {

template <typename T>
struct IsCoreResult : std::false_type {};

template <typename T>
struct IsCoreResult<CoreResult<T>> : std::true_type {};

// Runs `command` with the request, and with the request's context first when it takes one.
// The request is handed over when the command takes it by value or by rvalue.
template <typename Request, typename Command>
decltype(auto) run(Command& command, RequestContext& context, Request& request) {
    if constexpr (std::is_invocable_v<Command&, RequestContext&, Request&&>)
        return command(context, std::move(request));
    else if constexpr (std::is_invocable_v<Command&, RequestContext&, Request&>)
        return command(context, request);
    else if constexpr (std::is_invocable_v<Command&, Request&&>)
        return command(std::move(request));
    else
        return command(request);
}

}  // namespace serve_detail

// Decodes the payload into `Request`, runs `command`, encodes its answer with `encode`. A
// command answering a `CoreResult` fails the call with its error; any other answer (a plain
// value, or a domain result the encoder folds into the reply) goes to `encode` as it is.
template <typename Request, typename Command, typename Encode>
CoreResult<json::Value> serve_request(CommandCall& call, Command command, Encode encode) {
    auto request = decode_payload<Request>(call);
    if (!request) return fail(std::move(request).error());
    auto answer = serve_detail::run(command, call.context, *request);
    if constexpr (serve_detail::IsCoreResult<decltype(answer)>::value) {
        if (!answer) return fail(std::move(answer).error());
        return encode(std::move(*answer));
    } else {
        return encode(std::move(answer));
    }
}

// The same step for a command whose answer is already the reply.
template <typename Request, typename Command>
CoreResult<json::Value> serve_request(CommandCall& call, Command command) {
    return serve_request<Request>(call, std::move(command), [](json::Value reply) { return reply; });
}

}  // namespace ombly
