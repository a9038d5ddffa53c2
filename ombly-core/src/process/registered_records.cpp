#include "process/registered_records.h"

#include "process/lifecycle_responses.h"
#include "process/termination_settings.h"

namespace ombly::process {
namespace {

using codec::registered_record;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<ProcessIdentity>(),
    registered_record<TerminationSettings>(),
};

}  // namespace

codec::RecordFamily registered_records() { return {"process", kRecords, {}, {}}; }

}  // namespace ombly::process
