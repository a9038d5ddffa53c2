// The strict JSON reader: duplicate keys, trailing text, invalid UTF-8, lone surrogates and
// nesting beyond the caller's limit are refused, each with a fixed description and the
// position where the reader found the fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/value.h"

namespace ombly::json {

struct ReadError {
    std::string description;
    // 1-based line; the column counts bytes from the start of that line up to and including
    // the byte at fault (at the end of the text: the bytes of the last line).
    std::size_t line = 1;
    std::size_t column = 0;

    // The description followed by " at line L column C".
    std::string text() const;
};

struct ReadOptions {
    // Objects and arrays may nest this many levels; the outermost counts as the first.
    std::size_t max_depth = 128;
    // A key given twice in one object fails with "duplicate field `key`".
    bool reject_duplicate_keys = true;
};

Result<Value, ReadError> parse(std::string_view text, const ReadOptions& options = {});

}  // namespace ombly::json
