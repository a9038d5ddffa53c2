#include "community/registered_records.h"

#include "community/discourse_codec.h"

namespace ombly::community {
namespace {

using codec::registered_record;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<discourse::DiscourseTopicSummary>(),
    registered_record<discourse::DiscoursePost>(),
    registered_record<discourse::DiscourseCategory>(),
};

}  // namespace

codec::RecordFamily registered_records() { return {"community", kRecords, {}, {}}; }

}  // namespace ombly::community
