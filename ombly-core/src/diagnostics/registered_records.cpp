#include "diagnostics/registered_records.h"

#include "diagnostics/event_codec.h"

namespace ombly::diagnostics {
namespace {

using codec::registered_record;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<StructuredLogEvent>(),
};

constexpr codec::SourceRecords kSourceRecords[] = {command_handler_records};

}  // namespace

codec::RecordFamily registered_records() { return {"diagnostics", kRecords, kSourceRecords, {}}; }

}  // namespace ombly::diagnostics
