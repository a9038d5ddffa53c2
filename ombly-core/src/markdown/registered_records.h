// The decodable records of the Markdown family (codec/registered_records.h).
#pragma once

#include "codec/registered_records.h"

namespace ombly::markdown {

codec::RecordFamily registered_records();

}  // namespace ombly::markdown
