#include "document_file/agent_document_removal.h"

#include "document_file/agent_document_path.h"
#include "document_file/document_write_gate.h"
#include "document_file/move_document_file.h"
#include "document_file/read_document_bytes.h"
#include "document_file/recoverable_removal.h"
#include "document_file/unicode_transcode.h"
#include "platform/system/this_process.h"

namespace ombly::project {

namespace {

DocumentIoError other(std::string text) { return DocumentIoError::make(DocumentIoErrorKind::Other, std::move(text)); }

bool still_expected(const DocumentResult<std::optional<DocumentIdentity>>& identity, const DocumentIdentity& expected) {
    return identity && *identity && **identity == expected;
}

// The file name enters as text (bytes that are not UTF-8 become U+FFFD), so that a failure
// that leaves the document here can name it exactly.
std::string recovery_name(const std::string& name) {
    return ".ombly-agent-recovery-" + std::to_string(platform::system::current_process_id()) + "-" + std::to_string(next_staging_sequence()) +
           "-" + transcode::utf8_to_utf8(name, false).value_or(name);
}

std::string sibling_path(const std::string& path, const std::string& name) {
    return path.substr(0, path.rfind('/') + 1) + name;
}

// The parked document is checked once more (another program may have changed it between the
// first check and the move) and then recycled. Any failure is the pending failure.
Status<DocumentIoError> recycle_parked(const AgentDocument& document, const std::string& parked,
                                       const std::string& parked_path, const DocumentIdentity& expected) {
    if (!still_expected(document_identity_at(document.directory.get(), parked), expected)) {
        return fail(other("Moved document identity changed"));
    }
    return recycle_shell_document(parked_path, document.directory.get(), parked);
}

}  // namespace

Status<DocumentIoError> remove_agent_document(const std::string& workspace, const std::string& path,
                                              const DocumentIdentity& expected_identity) {
    DocumentWriteGateHold gate;
    if (!gate.held()) return fail(document_write_gate_failed());
    auto document = open_agent_document(workspace, path);
    if (!document) return fail(std::move(document).error());
    const int directory = document->directory.get();
    auto current = document_identity_at(directory, document->name);
    if (!current) return fail(std::move(current).error());
    if (!still_expected(current, expected_identity)) return fail(other("Agent edit changed on disk"));

    const std::string parked = recovery_name(document->name);
    const std::string parked_path = sibling_path(document->path, parked);
    if (auto moved = move_document_file(directory, document->name, parked); !moved) return fail(std::move(moved).error());
    auto recycled = recycle_parked(*document, parked, parked_path, expected_identity);
    if (recycled) return Ok{};
    if (auto restored = move_document_file(directory, parked, document->name); !restored) {
        return fail(other(recycled.error().text + "; recover the document from " + parked_path));
    }
    return fail(std::move(recycled).error());
}

}  // namespace ombly::project
