// The keys of a record, for decoders that read an object by hand: read from the record's codec
// table (key_set_of), or declared in wire/declared_key_sets.h while the record has no table.
// Keys are matched exactly; a known key may appear once; an unknown key is refused or skipped
// as the set says.
#pragma once

#include <span>
#include <string_view>

#include "codec/codec.h"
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

// The key set of a record that has a codec table, under the record's catalogue name.
template <typename T>
constexpr KeySet key_set_of() {
    return {codec::Record<T>::name, codec::record_keys<T>, codec::is_strict_record<T>()};
}

}  // namespace ombly
