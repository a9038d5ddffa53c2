#include "debug/registered_records.h"

#include "debug/launch_configuration.h"
#include "debug/stepping_filters.h"

namespace ombly::debug {
namespace {

using codec::registered_record;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<DebugLaunchConfiguration>(),
    registered_record<DebugSteppingFilters>(),
};

}  // namespace

codec::RecordFamily registered_records() { return {"debug", kRecords, {}, {}}; }

}  // namespace ombly::debug
