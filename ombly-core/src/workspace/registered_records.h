// The decodable records of the workspace family (codec/registered_records.h).
#pragma once

#include <span>

#include "codec/registered_records.h"

namespace ombly::workspace {

codec::RecordFamily registered_records();

// Records whose tables only one .cpp file sees, each defined by that file.
std::span<const codec::RegisteredRecord> remote_files_records();  // workspace/remote_files.cpp

}  // namespace ombly::workspace
