#include "github/registered_records.h"

#include "github/github_responses.h"

namespace ombly::github {
namespace {

using codec::registered_record;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<GitHubRepository>(),
};

}  // namespace

codec::RecordFamily registered_records() { return {"github", kRecords, {}, {}}; }

}  // namespace ombly::github
