// An unsigned 64-bit size of a Git read request, named "usize" in decoding failures.
#pragma once

#include <cstdint>
#include <limits>

#include "codec/codec.h"

namespace ombly::git::wire {

struct ReadSize {
    std::uint64_t value = 0;

    friend bool operator==(const ReadSize&, const ReadSize&) = default;
};

inline constexpr ReadSize kUnboundedReadSize{std::numeric_limits<std::uint64_t>::max()};

}  // namespace ombly::git::wire

template <>
struct ombly::codec::Codec<ombly::git::wire::ReadSize> {
    static DecodeStatus decode(const json::Value& in, ombly::git::wire::ReadSize& out) {
        return decode_unsigned(in, std::numeric_limits<std::uint64_t>::max(), "usize", out.value);
    }
    static json::Value encode(ombly::git::wire::ReadSize in) { return json::Value(in.value); }
};
