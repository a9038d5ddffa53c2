#include "keymap/registered_records.h"

#include "keymap/context_plan.h"

namespace ombly::keymap {
namespace {

using codec::registered_record;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<ParsedContext>(),
};

}  // namespace

codec::RecordFamily registered_records() { return {"keymap", kRecords, {}, {}}; }

}  // namespace ombly::keymap
