// The decodable records of the language-server family (codec/registered_records.h).
#pragma once

#include "codec/registered_records.h"

namespace ombly::lsp {

codec::RecordFamily registered_records();

}  // namespace ombly::lsp
