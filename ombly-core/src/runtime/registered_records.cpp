#include "runtime/registered_records.h"

namespace ombly::runtime {
namespace {

constexpr codec::SourceRecords kSourceRecords[] = {core_request_records, action_search_records};

}  // namespace

codec::RecordFamily registered_records() { return {"runtime", {}, kSourceRecords, {}}; }

}  // namespace ombly::runtime
