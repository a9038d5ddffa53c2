// The decodable records of the GitHub family (codec/registered_records.h).
#pragma once

#include "codec/registered_records.h"

namespace ombly::github {

codec::RecordFamily registered_records();

}  // namespace ombly::github
