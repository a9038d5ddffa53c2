// The request envelope of the core: one JSON object naming a command, its payload and the
// request's context (cancellation key, deadline, Git execution options, remote workspace).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "git/execution_policy.h"
#include "json/reader.h"
#include "json/value.h"
#include "remote/workspace.h"

namespace ombly {

struct CoreRequest {
    std::optional<std::string> id;
    std::string command;
    json::Value payload;
    std::optional<std::string> operation_id;
    std::optional<std::uint64_t> timeout_milliseconds;
    std::optional<git::GitExecutionOptions> git_execution;
    std::optional<remote::Workspace> remote_workspace;

    // `operationId` when present (the empty string included), else `id`.
    std::optional<std::string> operation_key() const { return operation_id ? operation_id : id; }
};

// Objects and arrays may nest this deep in a request, the envelope counted as the first level.
inline constexpr std::size_t kRequestNestingLimit = 127;

// How request text is parsed: strict JSON nested at most kRequestNestingLimit deep.
json::ReadOptions request_read_options();

// Reads the envelope. Faults carry the reader's description and position; faults of the
// envelope's own rules (a missing command, a value of the wrong type) are placed at the end
// of the envelope object.
Result<CoreRequest, json::ReadError> read_core_request(std::string_view text);

// The same for text that the caller has parsed already with request_read_options(); `text`
// only places the envelope's faults.
Result<CoreRequest, json::ReadError> read_core_request(std::string_view text,
                                                       Result<json::Value, json::ReadError> parsed);

}  // namespace ombly
