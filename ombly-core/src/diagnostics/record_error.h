// The error value of the log store: a signed code of the store's family and an English
// sentence, written on the wire as {"code", "reason"}.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"

namespace ombly::diagnostics {

struct RecordError {
    std::int32_t code = 0;
    std::string message;
    friend bool operator==(const RecordError&, const RecordError&) = default;
};

template <typename T>
using RecordResult = Result<T, RecordError>;
using RecordStatus = Status<RecordError>;

namespace errors {
// Channels and session folders.
inline RecordError unknown_channel_root() { return {-32031, "Unknown channel root"}; }
inline RecordError unsupported_channel_shape() { return {-32032, "Unsupported channel shape"}; }
inline RecordError invalid_channel_segment() { return {-32033, "Invalid channel segment"}; }
inline RecordError invalid_session_uuid() { return {-32034, "Invalid session UUID"}; }
inline RecordError invalid_timestamp() { return {-32035, "Invalid timestamp"}; }
inline RecordError invalid_session_directory_name() { return {-32036, "Invalid session directory name"}; }
// The line format.
inline RecordError invalid_field_key() { return {-32037, "Invalid field key"}; }
inline RecordError reserved_context_key() { return {-32038, "Reserved context key"}; }
inline RecordError duplicate_context_key() { return {-32039, "Duplicate context key"}; }
inline RecordError invalid_file_header() { return {-32040, "Invalid file header"}; }
inline RecordError invalid_line_syntax() { return {-32041, "Invalid line syntax"}; }
inline RecordError invalid_value_escape() { return {-32042, "Invalid value escape"}; }
inline RecordError misordered_reserved_fields() { return {-32043, "Missing or misordered reserved fields"}; }
inline RecordError invalid_sequence_number() { return {-32044, "Invalid sequence number"}; }
inline RecordError invalid_log_level() { return {-32045, "Invalid log level"}; }
inline RecordError line_budget_exceeded() { return {-32046, "Record cannot fit the line budget"}; }
inline RecordError context_value_not_scalar() { return {-32047, "Context value must be a JSON scalar"}; }
inline RecordError invalid_identity() { return {-32048, "Invalid event or operation identity"}; }
}  // namespace errors

}  // namespace ombly::diagnostics
