// The decodable records of the Git family (codec/registered_records.h).
#pragma once

#include <span>

#include "codec/registered_records.h"

namespace ombly::git {

codec::RecordFamily registered_records();

// Records whose tables only one .cpp file sees, each defined by that file.
std::span<const codec::RegisteredRecord> remote_url_records();  // git/configuration.cpp
std::span<const codec::RegisteredRecord> configuration_request_records();  // git/configuration_inspection.cpp

}  // namespace ombly::git
