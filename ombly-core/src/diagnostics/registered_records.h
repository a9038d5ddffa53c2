// The decodable records of the diagnostics log family (codec/registered_records.h).
#pragma once

#include <span>

#include "codec/registered_records.h"

namespace ombly::diagnostics {

codec::RecordFamily registered_records();

// Records whose tables only one .cpp file sees, each defined by that file.
std::span<const codec::RegisteredRecord> command_handler_records();  // diagnostics/command_handlers.cpp

}  // namespace ombly::diagnostics
