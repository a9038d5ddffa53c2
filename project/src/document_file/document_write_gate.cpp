#include "document_file/document_write_gate.h"

#include <atomic>
#include <exception>

namespace ombly::project {

namespace {

std::mutex& gate() {
    static std::mutex mutex;
    return mutex;
}

std::atomic<bool>& broken() {
    static std::atomic<bool> flag{false};
    return flag;
}

}  // namespace

DocumentWriteGateHold::DocumentWriteGateHold()
    : lock_(gate()), exceptions_at_entry_(std::uncaught_exceptions()), held_(!broken().load()) {}

DocumentWriteGateHold::~DocumentWriteGateHold() {
    if (std::uncaught_exceptions() > exceptions_at_entry_) broken().store(true);
}

DocumentIoError document_write_gate_failed() {
    return DocumentIoError::make(DocumentIoErrorKind::Other, "Document write gate failed");
}

std::uint64_t next_staging_sequence() {
    static std::atomic<std::uint64_t> sequence{0};
    return sequence.fetch_add(1);
}

}  // namespace ombly::project
