// Positions and ranges as the core's language-server answers write them: a line and a column
// counted in UTF-16 code units, both signed.
#pragma once

#include <cstdint>
#include <tuple>

#include "codec/codec.h"

namespace ombly {

struct LspPositionResponse {
    std::int64_t line = 0;
    std::int64_t utf16_column = 0;

    friend bool operator==(const LspPositionResponse&, const LspPositionResponse&) = default;
};

struct LspRangeResponse {
    LspPositionResponse start;
    LspPositionResponse end;

    friend bool operator==(const LspRangeResponse&, const LspRangeResponse&) = default;
};

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::LspPositionResponse> {
    using T = ombly::LspPositionResponse;
    static constexpr std::string_view name = "LspPositionResponse";
    static constexpr auto fields = std::tuple{
        required("line", &T::line),
        required("utf16Column", &T::utf16_column),
    };
};

template <>
struct ombly::codec::Record<ombly::LspRangeResponse> {
    using T = ombly::LspRangeResponse;
    static constexpr std::string_view name = "LspRangeResponse";
    static constexpr auto fields = std::tuple{
        required("start", &T::start),
        required("end", &T::end),
    };
};
