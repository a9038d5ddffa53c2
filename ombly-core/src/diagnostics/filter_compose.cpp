#include "diagnostics/filter_compose.h"

#include "base/text/ascii_case.h"
#include "base/text/white_space.h"
#include "base/text/utf8.h"
#include "platform/text/case_mapping.h"

namespace ombly::diagnostics::filter {

namespace {

bool needs_quotes(std::string_view value) {
    for (std::size_t at = 0; at < value.size();) {
        const std::optional<char32_t> code = text::next_scalar(value, at);
        if (!code || *code == '"' || *code == '\\' || text::is_white_space(*code)) return true;
    }
    return false;
}

std::string term_text(const FilterTerm& term) {
    const std::string value = term.value.empty()       ? std::string()
                              : needs_quotes(term.value) ? quote_filter_value(term.value)
                                                         : term.value;
    std::string body;
    switch (term.kind) {
        case FilterTermKind::LevelAtLeast: body = "level>=" + value; break;
        case FilterTermKind::Level: body = "level:" + value; break;
        case FilterTermKind::Op: body = "op:" + value; break;
        case FilterTermKind::Event: body = "event:" + value; break;
        case FilterTermKind::Channel: body = "channel:" + value; break;
        case FilterTermKind::Regex: body = "/" + term.value + "/"; break;
        case FilterTermKind::Field: body = term.key.value_or("") + ":" + value; break;
        case FilterTermKind::Text: body = quote_filter_value(term.value); break;
    }
    return term.negate ? "-" + body : body;
}

bool same_value(FilterTermKind kind, std::string_view a, std::string_view b) {
    if (kind == FilterTermKind::Regex) return a == b;
    return platform::text::to_simple_lower(a) == platform::text::to_simple_lower(b);
}

}  // namespace

std::string quote_filter_value(std::string_view value) {
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '\\' || c == '"') quoted.push_back('\\');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

RecordError invalid_filter_expression() { return {-32060, "Invalid log filter expression"}; }

RecordResult<std::string> compose_log_filter(std::string_view expression, const FilterTerm& term) {
    if (term.value.size() > kExpressionLimit) return fail(invalid_filter_expression());
    if (term.key && (term.key->size() > kExpressionLimit || term.kind != FilterTermKind::Field))
        return fail(invalid_filter_expression());
    const std::string text = term_text(term);
    const CompiledFilter parsed_term = parse_filter(text);
    if (!parsed_term.errors.empty() || parsed_term.terms.size() != 1) return fail(invalid_filter_expression());
    const CompiledFilterTerm& check = parsed_term.terms.front();
    if (check.kind != term.kind || check.negate != term.negate) return fail(invalid_filter_expression());
    if (term.key ? check.key != text::to_ascii_lower(*term.key) : check.key.has_value()) return fail(invalid_filter_expression());

    const CompiledFilter parsed = parse_filter(expression);
    if (!parsed.errors.empty()) return fail(invalid_filter_expression());
    // The key as stored by the parser, for comparing with the expression's terms.
    const std::optional<std::string>& key = check.key;
    if (term.negate) {
        for (const CompiledFilterTerm& existing : parsed.terms) {
            if (existing.negate && existing.kind == term.kind && existing.key == key &&
                same_value(term.kind, existing.value, check.value))
                return std::string(expression);
        }
    }
    std::string output;
    std::size_t copied = 0;
    bool replaced = false;
    for (const CompiledFilterTerm& existing : parsed.terms) {
        if (term.negate || existing.negate || existing.kind != term.kind || existing.key != key) continue;
        output.append(expression.substr(copied, existing.start - copied));
        if (!replaced) output.append(text);
        copied = existing.end;
        replaced = true;
    }
    output.append(expression.substr(copied));
    if (!replaced) {
        if (!output.empty() && !text::is_white_space(static_cast<unsigned char>(output.back()))) output.push_back(' ');
        output.append(text);
    }
    if (output.size() > kExpressionLimit) return fail(invalid_filter_expression());
    return output;
}

}  // namespace ombly::diagnostics::filter
