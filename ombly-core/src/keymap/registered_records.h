// The decodable records of the keymap family (codec/registered_records.h).
#pragma once

#include "codec/registered_records.h"

namespace ombly::keymap {

codec::RecordFamily registered_records();

}  // namespace ombly::keymap
