// The desktop's typed road into its in-process core: a request is a command name and a payload
// record, encoded with the record's codec table; the reply's data is decoded the same way. The
// desktop writes no request envelope and reads no reply by hand.
//
//     CoreClient client(host.core);
//     auto context = client.call<std::optional<GitWatchContext>>("git.watchContext", request);
//
// Replies that a page asked for are passed on unchanged: `send` keeps the core's own text and
// reads its parts only when asked.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "codec/codec.h"
#include "json/value.h"
#include "runtime/core.h"

namespace ombly::desktop {

// One request text in, the core's reply text out.
using CoreRequestEntry = std::function<std::string(std::string_view request_text)>;

struct CoreCallError {
    enum class Kind {
        Unwritable,   // the request could not be written (a text that is not UTF-8)
        Unreadable,   // the reply is not JSON
        Refused,      // the reply's `ok` is not true
        Undecodable,  // the reply's data does not fit the response record
    };
    Kind kind;
    // The writer's, reader's or decoder's description; for a refusal the reply's `error` as
    // compact JSON ("null" when there is none).
    std::string text;
    // For a refusal: the reply's `error` member (null when there is none).
    json::Value error;

    // The refusal's `error.message` when it is a string.
    std::optional<std::string> message() const;
};

// Members of the envelope besides `command` and `payload`.
struct CoreCallOptions {
    std::optional<std::string> id;
    std::optional<std::uint64_t> timeout_milliseconds;
    std::optional<std::string> operation_id;
    std::optional<json::Value> git_execution;
};

// The request envelope the desktop sends; members without a value are left out.
struct CoreEnvelope {
    std::optional<std::string> id;
    std::optional<std::string> operation_id;
    std::optional<json::Value> git_execution;
    std::string command;
    json::Value payload;
    std::optional<std::uint64_t> timeout_milliseconds;

    static CoreEnvelope of(std::string_view command, json::Value payload, const CoreCallOptions& options);
};

// A reply exactly as the core wrote it, read on demand.
class CoreReply {
public:
    explicit CoreReply(std::string text);
    static CoreReply unwritable(std::string description);

    const std::string& text() const { return text_; }
    // Whether the reply is an object whose `ok` is true.
    bool ok() const;
    // The reply's `data` member, when the reply is ok and has one.
    const json::Value* data_member() const;
    // The reply's data decoded as `Data`; a missing `data` reads as null.
    template <class Data>
    Result<Data, CoreCallError> data() const {
        if (auto status = check(); !status) return fail(std::move(status).error());
        const json::Value* member = data_member();
        auto decoded = codec::decode<Data>(member ? *member : json::Value());
        if (!decoded) return fail(CoreCallError{CoreCallError::Kind::Undecodable, decoded.error().description, {}});
        return std::move(*decoded);
    }
    // Ok when the reply is ok; the failure otherwise.
    Status<CoreCallError> check() const;

private:
    std::string text_;
    std::optional<json::Value> parsed_;
    std::string failure_;  // why there is no parsed reply
    bool unwritable_ = false;
};

class CoreClient {
public:
    explicit CoreClient(Core& core);
    explicit CoreClient(CoreRequestEntry entry);

    // Encodes `payload` with its codec, runs `command` and decodes the reply's data.
    template <class Response, class Request>
    Result<Response, CoreCallError> call(std::string_view command, const Request& payload,
                                         const CoreCallOptions& options = {}) const {
        return exchange(command, codec::encode(payload), options).template data<Response>();
    }

    // The same, keeping the reply whole.
    CoreReply exchange(std::string_view command, json::Value payload, const CoreCallOptions& options = {}) const;

    // An envelope the desktop passes on (one a page sent, perhaps adjusted).
    CoreReply send(const json::Value& request) const;

private:
    CoreRequestEntry entry_;
};

}  // namespace ombly::desktop

template <>
struct ombly::codec::Record<ombly::desktop::CoreEnvelope> {
    using T = ombly::desktop::CoreEnvelope;
    static constexpr std::string_view name = "CoreEnvelope";
    static constexpr auto fields = std::tuple{
        optional("id", &T::id),
        optional("operationId", &T::operation_id),
        optional("gitExecution", &T::git_execution),
        required("command", &T::command),
        required("payload", &T::payload),
        optional("timeoutMilliseconds", &T::timeout_milliseconds),
    };
};
