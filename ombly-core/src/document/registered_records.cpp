#include "document/registered_records.h"

#include "document/lifecycle.h"

namespace ombly::document {
namespace {

using codec::registered_record;
using codec::registered_union;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<CleanState>(),
    registered_record<DirtyState>(),
    registered_record<SavingState>(),
    registered_record<ConflictState>(),
    registered_record<EditedEvent>(),
    registered_record<SaveStartedEvent>(),
    registered_record<SaveSucceededEvent>(),
    registered_record<SaveFailedEvent>(),
    registered_record<ReloadSucceededEvent>(),
    registered_record<DocumentLifecycleRequest>(),
};

// One line per union.
constexpr codec::RegisteredUnion kUnions[] = {
    registered_union<DocumentLifecycleState>(),
    registered_union<DocumentLifecycleEvent>(),
};

}  // namespace

codec::RecordFamily registered_records() { return {"document", kRecords, {}, kUnions}; }

}  // namespace ombly::document
