#include "wire/registered_records.h"

#include "wire/build_argument.h"
#include "wire/conditional_value.h"
#include "wire/conditions.h"
#include "wire/editor_action_registration.h"
#include "wire/github_pull_request_file.h"
#include "wire/native_ui_node.h"
#include "wire/public_model.h"
#include "wire/shortcut.h"

namespace ombly::wire {
namespace {

using codec::registered_record;
using codec::registered_union;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<Condition>(),
    registered_record<ConditionalValueConditional>(),
    registered_record<BuildArgumentConditional>(),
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
constexpr codec::RegisteredUnion kUnions[] = {
    registered_union<Conditions>(),
    registered_union<ConditionalValue>(),
    registered_union<BuildArgument>(),
};

}  // namespace

codec::RecordFamily registered_records() { return {"wire", kRecords, {}, kUnions}; }

}  // namespace ombly::wire
