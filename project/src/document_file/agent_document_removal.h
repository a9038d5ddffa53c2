// An AI agent's deletion: recoverable, and only while the document is still exactly the file
// the agent saw.
#pragma once

#include <string>

#include "document_file/document_identity.h"
#include "document_file/document_io_error.h"

namespace ombly::project {

// Holds the DocumentWriteGate throughout. The document is first parked under a recovery name
// (".ombly-agent-recovery-<pid>-<sequence>-<name>") in its own folder, checked again there and
// sent to the trash under that name. Every failure after parking moves it back; when even
// that fails, the failure text names the recovery path.
Status<DocumentIoError> remove_agent_document(const std::string& workspace, const std::string& path,
                                              const DocumentIdentity& expected_identity);

}  // namespace ombly::project
