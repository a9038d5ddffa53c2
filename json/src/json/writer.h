// The compact JSON writer: no white space, exact 64-bit integers, shortest round-trip
// fractions, and only the escapes JSON requires. Text that is not valid UTF-8 is never
// written: the writer fails instead of producing partial output.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"

namespace ombly::json {

struct WriteError {
    std::string description;
};

// The failure text of a string (a native path, typically) that is not valid UTF-8.
inline constexpr std::string_view kInvalidUtf8Text = "path contains invalid UTF-8 characters";

Result<std::string, WriteError> write(const Value& value);

// Appends the compact text of `value`; answers false (leaving `out` in an unspecified state)
// when a string in it is not valid UTF-8.
bool append(std::string& out, const Value& value);
bool append_string(std::string& out, std::string_view text);
void append_uint(std::string& out, std::uint64_t number);
void append_int(std::string& out, std::int64_t number);
void append_double(std::string& out, double number);

}  // namespace ombly::json
