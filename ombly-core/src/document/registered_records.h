// The decodable records of the document lifecycle family (codec/registered_records.h).
#pragma once

#include "codec/registered_records.h"

namespace ombly::document {

codec::RecordFamily registered_records();

}  // namespace ombly::document
