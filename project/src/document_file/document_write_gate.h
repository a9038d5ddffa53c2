// The process-wide DocumentWriteGate: every save holds it from its first baseline check to
// the end of its swap, and every agent removal for its whole run, so that no other save or
// removal of the process can come between a check and the swap that relies on it.
// A holder that unwinds with an exception breaks the gate for the rest of the process.
#pragma once

#include <cstdint>
#include <mutex>

#include "document_file/document_io_error.h"

namespace ombly::project {

class DocumentWriteGateHold {
public:
    // Waits for the gate; `held()` is false when the gate is broken.
    DocumentWriteGateHold();
    ~DocumentWriteGateHold();
    DocumentWriteGateHold(const DocumentWriteGateHold&) = delete;
    DocumentWriteGateHold& operator=(const DocumentWriteGateHold&) = delete;

    bool held() const { return held_; }

private:
    std::unique_lock<std::mutex> lock_;
    int exceptions_at_entry_ = 0;
    bool held_ = false;
};

// Other "Document write gate failed": the gate was broken, nothing more can be written.
DocumentIoError document_write_gate_failed();

// Read-and-increment of the process-wide staging sequence (staging and recovery names).
std::uint64_t next_staging_sequence();

}  // namespace ombly::project
