// The decodable record and union types, as a test holds them against the catalogue
// (codec/catalogue.h) and against the declared key sets (wire/declared_key_sets.h).
// Registering reads only constants of the codec tables: nothing runs at start-up and no
// decoder is instantiated.
//
// Each family of records registers its own, in its folder: <family>/registered_records.cpp
// holds one line `registered_record<T>()` per record whose table is in a header (and
// `registered_union<V>()` per union); a table kept in a .cpp file is registered by that file,
// through one function that the family's list names. runtime/record_families.cpp lists the
// families; the codec itself knows none of them.
#pragma once

#include <span>
#include <string_view>

#include "codec/codec.h"

namespace ombly::codec {

struct RegisteredRecord {
    std::string_view name;
    bool variant;  // a union's record-like variant ("struct variant U::V")
    bool strict;   // unknown keys are refused
    std::span<const std::string_view> keys;  // the table's keys, in declaration order
};

struct RegisteredUnion {
    std::string_view name;
    bool tagged;  // internally tagged; untagged otherwise
};

template <typename T>
constexpr RegisteredRecord registered_record() {
    return {Record<T>::name, is_variant_record<T>(), is_strict_record<T>(), record_keys<T>};
}

template <typename V>
constexpr RegisteredUnion registered_union() {
    if constexpr (IsTaggedUnion<V>) return {TaggedUnion<V>::name, true};
    else return {UntaggedUnion<V>::name, false};
}

// The records of one .cpp file whose tables only that file can see.
using SourceRecords = std::span<const RegisteredRecord> (*)();

// The records and unions of one family, which are those of one folder.
struct RecordFamily {
    std::string_view folder;
    std::span<const RegisteredRecord> records;  // tables in headers
    std::span<const SourceRecords> source_records;  // tables in .cpp files, one function per file
    std::span<const RegisteredUnion> unions;
};

using FamilyRecords = RecordFamily (*)();

}  // namespace ombly::codec
