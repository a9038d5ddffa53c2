#include "codec/registered_records.h"

#include <vector>

#include "git/execution_options_codec.h"
#include "remote/workspace.h"
#include "wire/build_argument.h"
#include "wire/conditional_value.h"
#include "wire/conditions.h"
#include "wire/editor_action_registration.h"
#include "wire/github_pull_request_file.h"
#include "wire/native_ui_node.h"
#include "wire/public_model.h"
#include "wire/shortcut.h"
#include "wire/structured_log_event.h"

namespace ombly::codec {

namespace {

// One line per record type whose table is in a header.
constexpr RegisteredRecord kHeaderRecords[] = {
    registered_record<GitFetchOptions>(),
    registered_record<GitExecutionOptions>(),
    registered_record<remote::Workspace>(),
    registered_record<Condition>(),
    registered_record<ConditionalValueConditional>(),
    registered_record<BuildArgumentConditional>(),
    registered_record<StructuredLogEvent>(),
    registered_record<Shortcut>(),
    registered_record<GitHubPullRequestFile>(),
    registered_record<Node>(),
    registered_record<Registration>(),
    registered_record<Selector>(),
    registered_record<PublicModel>(),
    registered_record<CanonicalProject>(),
    registered_record<CanonicalTarget>(),
    registered_record<CanonicalContentRoot>(),
};

// One line per union.
constexpr RegisteredUnion kUnions[] = {
    registered_union<Conditions>(),
    registered_union<ConditionalValue>(),
    registered_union<BuildArgument>(),
};

std::vector<RegisteredRecord> collect() {
    std::vector<RegisteredRecord> all(std::begin(kHeaderRecords), std::end(kHeaderRecords));
    for (auto part : {core_request_records(), action_search_records()}) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

std::span<const RegisteredRecord> registered_records() {
    static const std::vector<RegisteredRecord> all = collect();
    return all;
}

std::span<const RegisteredUnion> registered_unions() { return kUnions; }

}  // namespace ombly::codec
