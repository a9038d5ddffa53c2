#include "workspace/registered_records.h"

#include "workspace/requests.h"

namespace ombly::workspace {
namespace {

using codec::registered_record;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<DirectoryListingRequest>(),
    registered_record<FileReadRequest>(),
    registered_record<FileWriteRequest>(),
    registered_record<RefreshIndexingRequest>(),
    registered_record<ReleaseIndexingRequest>(),
    registered_record<ReplacementPreviewRequest>(),
    registered_record<SearchIndexRequest>(),
    registered_record<SearchIndexUpdateRequest>(),
    registered_record<SearchRequest>(),
    registered_record<WorkspaceSnapshotRequest>(),
};

constexpr codec::SourceRecords kSourceRecords[] = {remote_files_records};

}  // namespace

codec::RecordFamily registered_records() { return {"workspace", kRecords, kSourceRecords, {}}; }

}  // namespace ombly::workspace
