// The decodable record and union types of the code, listed once so that a test can hold
// them against the catalogue (codec/catalogue.h). Registering reads only constants of the
// codec tables: nothing runs at start-up and no decoder is instantiated.
//
// To register a type, add one line `registered_record<T>()` (or `registered_union<V>()`) to
// the list in codec/registered_records.cpp. A table that lives in a .cpp file is registered
// by that file: it defines one of the `*_records()` functions declared below.
#pragma once

#include <span>
#include <string_view>

#include "codec/codec.h"

namespace ombly::codec {

struct RegisteredRecord {
    std::string_view name;
    bool variant;  // a union's record-like variant ("struct variant U::V")
    bool strict;   // unknown keys are refused
};

struct RegisteredUnion {
    std::string_view name;
    bool tagged;  // internally tagged; untagged otherwise
};

template <typename T>
constexpr RegisteredRecord registered_record() {
    bool strict = false;
    if constexpr (requires { Record<T>::strict; }) strict = Record<T>::strict;
    return {Record<T>::name, is_variant_record<T>(), strict};
}

template <typename V>
constexpr RegisteredUnion registered_union() {
    if constexpr (IsTaggedUnion<V>) return {TaggedUnion<V>::name, true};
    else return {UntaggedUnion<V>::name, false};
}

// Every registered record, and every registered union.
std::span<const RegisteredRecord> registered_records();
std::span<const RegisteredUnion> registered_unions();

// Records whose tables live in .cpp files, each defined by that file.
std::span<const RegisteredRecord> core_request_records();
std::span<const RegisteredRecord> action_search_records();
std::span<const RegisteredRecord> git_rebase_records();
std::span<const RegisteredRecord> git_remote_url_records();
std::span<const RegisteredRecord> diagnostics_records();
std::span<const RegisteredRecord> remote_files_records();

}  // namespace ombly::codec
