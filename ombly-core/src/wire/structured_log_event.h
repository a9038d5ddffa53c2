// One record of the core's structured diagnostics log. Its fields are a sorted map, so a
// record is written the same whatever order its fields were added in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "codec/codec.h"
#include "json/value.h"
#include "wire/log_enums.h"

namespace ombly {

struct StructuredLogEvent {
    std::string ts;
    LogLevel level = LogLevel::Info;
    std::uint64_t seq = 0;
    std::string event;
    std::optional<std::string> op;
    std::string msg;
    // Context fields; the writers of log records take scalar values only.
    std::map<std::string, json::Value> fields;

    friend bool operator==(const StructuredLogEvent&, const StructuredLogEvent&) = default;
};

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::StructuredLogEvent> {
    using T = ombly::StructuredLogEvent;
    static constexpr std::string_view name = "StructuredLogEvent";
    static constexpr auto fields = std::tuple{
        required("ts", &T::ts),
        required("level", &T::level),
        required("seq", &T::seq),
        required("event", &T::event),
        optional("op", &T::op),
        required("msg", &T::msg),
        defaulted("fields", &T::fields),
    };
};
