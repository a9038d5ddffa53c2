#include "keymap/registered_records.h"

#include "keymap/context_plan.h"
#include "keymap/context_requests.h"

namespace ombly::keymap {
namespace {

using codec::registered_record;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<ParsedContext>(),
    registered_record<ParseContextRequest>(),
    registered_record<EvaluateContextRequest>(),
};

}  // namespace

codec::RecordFamily registered_records() { return {"keymap", kRecords, {}, {}}; }

}  // namespace ombly::keymap
