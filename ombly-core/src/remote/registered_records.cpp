#include "remote/registered_records.h"

#include "remote/wire/file_metadata.h"
#include "remote/wire/host_events_codec.h"
#include "remote/wire/spawn_params_codec.h"
#include "remote/workspace.h"

namespace ombly::remote {
namespace {

using codec::registered_record;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<Workspace>(),
    registered_record<SpawnParams>(),
    registered_record<FileChange>(),
    registered_record<FileMetadata>(),
    registered_record<ReadFileResult>(),
    registered_record<WatchErrorEvent>(),
    registered_record<WatchChangedEvent>(),
    registered_record<ProcessOutputEvent>(),
    registered_record<ProcessExitEvent>(),
    registered_record<TerminalOutputEvent>(),
    registered_record<TerminalExitEvent>(),
};

}  // namespace

codec::RecordFamily registered_records() { return {"remote", kRecords, {}, {}}; }

}  // namespace ombly::remote
