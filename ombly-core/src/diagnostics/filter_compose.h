// Merging one term into a filter expression: a plain term replaces the plain terms of its
// kind and key, a negated term is added unless the same exclusion is already there; the
// user's own text around the terms stays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "diagnostics/filter.h"
#include "diagnostics/record_error.h"

namespace ombly::diagnostics::filter {

struct FilterTerm {
    FilterTermKind kind = FilterTermKind::Text;
    std::optional<std::string> key;
    std::string value;
    bool negate = false;
};

std::string quote_filter_value(std::string_view value);
RecordError invalid_filter_expression();
RecordResult<std::string> compose_log_filter(std::string_view expression, const FilterTerm& term);

}  // namespace ombly::diagnostics::filter
