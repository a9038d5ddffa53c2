#include "lsp/registered_records.h"

#include "lsp/client_diagnostic.h"
#include "lsp/positions.h"

namespace ombly::lsp {
namespace {

using codec::registered_record;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<LspClientDiagnostic>(),
    registered_record<LspClientDiagnosticLocation>(),
    registered_record<LspClientDiagnosticRelatedInformation>(),
    registered_record<LspPositionResponse>(),
    registered_record<LspRangeResponse>(),
};

}  // namespace

codec::RecordFamily registered_records() { return {"lsp", kRecords, {}, {}}; }

}  // namespace ombly::lsp
