// The catalogue of structured events: for each event name its channel, level, message
// template, typed fields and owner; and the validation that checks an event against it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "diagnostics/record.h"

namespace ombly::diagnostics::catalog {

enum class FieldKind : std::uint8_t { Integer, Boolean, Duration, Unsigned, Identifier, Token, Label, Path, Error, Text };

struct CatalogField {
    std::string_view name;
    FieldKind kind;
    bool required;
};

struct CatalogEntry {
    std::string_view name;
    std::string_view channel;  // template: a segment may be "{field}"
    std::string_view message;  // template with "{field}" placeholders
    std::span<const CatalogField> fields;  // ordered by name
    std::string_view owner;
    LogLevel level;
};

inline constexpr std::string_view kCoreOwner = "ombly-core";

const CatalogEntry* lookup(std::string_view name);
std::span<const CatalogEntry> entries();

enum class FieldFailure : std::uint8_t { UnknownEvent, MissingField, InvalidValue, UnexpectedField };

std::optional<FieldFailure> validate_fields(std::string_view event, const std::map<std::string, json::Value>& fields);

// Sanitises the event's text fields, checks it against its entry, renders its message into
// `msg` and answers its channel. `value` is the event's JSON as received; only its member
// "channel" is read, for "log.repeated" and "log.dropped".
RecordResult<std::string> validate_event(StructuredLogEvent& event, const json::Value& value);

}  // namespace ombly::diagnostics::catalog
