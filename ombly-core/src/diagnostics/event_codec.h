// Codec tables of the log store's records that travel in requests: log levels, filter term
// kinds, record formats, file headers and structured events. Include only from the .cpp files
// that decode them.
#pragma once

#include "codec/codec.h"
#include "diagnostics/filter.h"
#include "diagnostics/format.h"
#include "diagnostics/record.h"

template <>
struct ombly::codec::Enum<ombly::diagnostics::LogLevel> {
    static constexpr std::array<std::string_view, 4> tokens = {"DEBUG", "INFO", "WARN", "ERROR"};
};

template <>
struct ombly::codec::Enum<ombly::diagnostics::filter::FilterTermKind> {
    static constexpr std::array<std::string_view, 8> tokens = {"level_at_least", "level", "op",    "event",
                                                               "channel",        "regex", "field", "text"};
};

template <>
struct ombly::codec::Enum<ombly::diagnostics::LogRecordsFormat> {
    static constexpr std::array<std::string_view, 2> tokens = {"json", "markdown"};
};

template <>
struct ombly::codec::Record<ombly::diagnostics::LogFileHeader> {
    using T = ombly::diagnostics::LogFileHeader;
    static constexpr std::string_view name = "LogFileHeader";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("session", &T::session), required("pid", &T::pid),         required("app", &T::app),
        required("channel", &T::channel), required("started", &T::started),
    };
};

template <>
struct ombly::codec::Record<ombly::diagnostics::StructuredLogEvent> {
    using T = ombly::diagnostics::StructuredLogEvent;
    static constexpr std::string_view name = "StructuredLogEvent";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("ts", &T::ts),   required("level", &T::level), required("seq", &T::seq),
        required("event", &T::event), optional("op", &T::op),   required("msg", &T::msg),
        defaulted("fields", &T::fields),
    };
};
