// The action search command: decodes the query and candidates, checks the input budget and
// answers the positions of the matching candidates.
#include <tuple>

#include "codec/codec.h"
#include "runtime/action_match.h"
#include "runtime/core_family.h"
#include "runtime/registered_records.h"

namespace ombly {

namespace {

struct ActionSearchRequest {
    std::string query;
    std::vector<ActionCandidate> candidates;
};

}  // namespace

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::ActionCandidate> {
    using T = ombly::ActionCandidate;
    static constexpr std::string_view name = "Candidate";
    static constexpr auto fields = std::tuple{required("texts", &T::texts)};
};

template <>
struct ombly::codec::Record<ombly::ActionSearchRequest> {
    using T = ombly::ActionSearchRequest;
    static constexpr std::string_view name = "Request";
    static constexpr auto fields = std::tuple{
        required("query", &T::query),
        required("candidates", &T::candidates),
    };
};

std::span<const ombly::codec::RegisteredRecord> ombly::runtime::action_search_records() {
    using codec::registered_record;
    static constexpr codec::RegisteredRecord records[] = {
        registered_record<ActionCandidate>(),
        registered_record<ActionSearchRequest>(),
    };
    return records;
}

namespace ombly {

CoreResult<json::Value> serve_action_search(CommandCall& call) {
    auto request = codec::decode<ActionSearchRequest>(call.payload);
    if (!request) {
        // The search shares its decoding message with the agent management commands.
        return fail(CoreError::with_details(CoreErrorCode::InvalidRequest, "Invalid agent management request",
                                            request.error().description));
    }
    if (!action_search_within_budget(request->query, request->candidates)) {
        return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Action search exceeds its input budget"));
    }
    json::Array indices;
    for (std::uint64_t index : matching_action_indices(request->query, request->candidates)) {
        indices.emplace_back(index);
    }
    json::Object answer;
    answer.append_new("indices", json::Value(std::move(indices)));
    return json::Value(std::move(answer));
}

}  // namespace ombly
