// Reading a record line in place: the checks of record::parse_line without building the
// record, for readers that only need the reserved fields of most lines (counts, cursors,
// level and operation filters) and parse the few lines they keep.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "diagnostics/log_level.h"

namespace ombly::diagnostics::record {

struct RecordLineView {
    std::string_view ts;
    LogLevel level = LogLevel::Info;
    std::uint64_t seq = 0;
    std::optional<std::string_view> op;
    // Printable ASCII without a backslash: every value's text stands in the line as it is.
    bool plain = true;
};

// A view of the line when record::parse_line reads it as a record with these reserved
// fields. Nothing for every other line (headers, invalid lines) and for the rare valid
// record this reader leaves to parse_line (many context fields): parse those in full.
std::optional<RecordLineView> scan_record_line(std::string_view line);

}  // namespace ombly::diagnostics::record
