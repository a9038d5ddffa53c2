// The declared keys of a record, for decoders that read an object by hand and for tests that
// hold a codec table against its declared keys. Keys are matched exactly; a known key may
// appear once; an unknown key is refused or skipped as the set says.
#pragma once

#include <span>
#include <string_view>

#include "codec/primitives.h"
#include "json/value.h"

namespace ombly {

struct KeySet {
    std::string_view record;
    std::span<const std::string_view> keys;  // in declaration order
    bool rejects_unknown;
};

// Fails with "duplicate field `k`" for a known key given twice (also in sets that skip
// unknown keys) and with the unknown-field text, listing the whole set, for a refused key.
codec::DecodeStatus check_keys(const json::Object& object, const KeySet& set);

}  // namespace ombly
