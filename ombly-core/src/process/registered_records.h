// The decodable records of the process inventory family (codec/registered_records.h).
#pragma once

#include "codec/registered_records.h"

namespace ombly::process {

codec::RecordFamily registered_records();

}  // namespace ombly::process
