#include "workspace/search_expression.h"

#include <re2/re2.h>

#include "base/text/lossy_decode.h"
#include "platform/text/case_mapping.h"
#include "workspace/regex_syntax.h"
#include "workspace/text_match.h"

namespace ombly::files {

namespace {

constexpr std::int64_t kCompiledSizeLimit = 10'485'760;

RE2::Options options_for(bool case_sensitive) {
    RE2::Options options;
    options.set_log_errors(false);
    options.set_case_sensitive(case_sensitive);
    // RE2 gives about two thirds of its memory budget to the compiled program.
    options.set_max_mem(kCompiledSizeLimit * 3 / 2);
    return options;
}

char32_t char_before(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    std::size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const std::u32string decoded = text::to_utf32_lossy(text.substr(start, at - start));
    return decoded.empty() ? 0 : decoded.back();
}

char32_t char_after(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::u32string decoded = text::to_utf32_lossy(text.substr(at, std::min(length, text.size() - at)));
    return decoded.empty() ? 0 : decoded.front();
}

// A whole-text scan finds every line a per-line test would when no construct looks at the
// text's own ends or switches flags.
bool whole_text_scan_is_safe(std::string_view pattern) {
    return pattern.find("\\A") == std::string_view::npos && pattern.find("\\z") == std::string_view::npos &&
           pattern.find("(?") == std::string_view::npos;
}

}  // namespace

bool is_search_word_char(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

std::size_t next_plain_occurrence(std::string_view haystack, std::string_view needle, std::size_t from,
                                  bool whole_words) {
    while (from <= haystack.size()) {
        const std::size_t at = haystack.find(needle, from);
        if (at == std::string_view::npos) return at;
        if (!whole_words) return at;
        const std::size_t end = at + needle.size();
        if (!is_search_word_char(char_before(haystack, at)) && !is_search_word_char(char_after(haystack, end))) {
            return at;
        }
        from = end > at ? end : at + 1;
    }
    return std::string_view::npos;
}

CoreResult<SearchExpression> SearchExpression::compile(std::string_view text, bool case_sensitive, bool whole_words,
                                                       bool regular_expression) {
    SearchExpression out;
    out.text_ = std::string(text);
    out.case_sensitive_ = case_sensitive;
    if (!regular_expression) {
        out.whole_words_ = whole_words;
        out.searched_text_ = case_sensitive ? out.text_ : lowercase(text);
        return out;
    }
    const std::string pattern = search_regex::rewrite_unicode_classes(text);
    auto regex = std::make_shared<const RE2>(pattern, options_for(case_sensitive));
    if (!regex->ok()) {
        std::string description = regex->error();
        if (regex->error_code() == RE2::ErrorPatternTooLarge) {
            description = "Compiled regex exceeds size limit of " + std::to_string(kCompiledSizeLimit) + " bytes.";
        }
        return fail(CoreError::with_details(CoreErrorCode::ParseFailed, "Invalid search expression", description));
    }
    out.regex_ = std::move(regex);
    if (whole_text_scan_is_safe(text)) {
        RE2::Options scan_options = options_for(case_sensitive);
        scan_options.set_never_nl(true);
        auto scanner = std::make_shared<const RE2>("(?m)" + pattern, scan_options);
        if (scanner->ok()) out.scanner_ = std::move(scanner);
    }
    return out;
}

bool SearchExpression::is_match(std::string_view haystack) const {
    if (regex_) return RE2::PartialMatch(re2::StringPiece(haystack.data(), haystack.size()), *regex_);
    if (case_sensitive_) return next_plain_occurrence(haystack, text_, 0, whole_words_) != std::string_view::npos;
    const std::string lowered = lowercase(haystack);
    return next_plain_occurrence(lowered, searched_text_, 0, whole_words_) != std::string_view::npos;
}

namespace {

// Walks the lines of a text in step with a cursor given as a byte offset.
struct LineCursor {
    std::string_view text;
    std::size_t start = 0;
    std::uint64_t number = 1;

    std::string_view line() const {
        const std::size_t end = text.find('\n', start);
        return text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    }
    bool next() {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return false;
        start = end + 1;
        ++number;
        return true;
    }
};

}  // namespace

void SearchExpression::for_each_matching_line(std::string_view text,
                                              const std::function<bool(std::uint64_t, std::string_view)>& visit) const {
    const bool scan_whole = regex_ ? scanner_ != nullptr : searched_text_.find('\n') == std::string::npos;
    if (!scan_whole) {
        LineCursor lines{text};
        do {
            if (is_match(lines.line()) && !visit(lines.number, lines.line())) return;
        } while (lines.next());
        return;
    }
    if (regex_) {
        LineCursor lines{text};
        re2::StringPiece match;
        std::size_t from = 0;
        while (from <= text.size()) {
            if (!scanner_->Match(re2::StringPiece(text.data(), text.size()), from, text.size(), RE2::UNANCHORED, &match,
                                 1)) {
                return;
            }
            const auto at = static_cast<std::size_t>(match.data() - text.data());
            while (true) {
                const std::size_t end = text.find('\n', lines.start);
                if (end == std::string_view::npos || at <= end) break;
                lines.next();
            }
            const std::string_view line = lines.line();
            if (is_match(line) && !visit(lines.number, line)) return;
            if (!lines.next()) return;
            from = lines.start;
        }
        return;
    }
    // Plain text: search the (lowercased) copy; line feeds keep their count under lowercasing,
    // so the copy's line numbers name the original lines.
    std::string lowered;
    std::string_view searched = text;
    if (!case_sensitive_) {
        lowered = lowercase(text);
        searched = lowered;
    }
    const std::string_view needle = case_sensitive_ ? std::string_view(text_) : std::string_view(searched_text_);
    LineCursor original{text};
    LineCursor copy{searched};
    std::size_t from = 0;
    while (from <= searched.size()) {
        const std::size_t at = next_plain_occurrence(searched, needle, from, whole_words_);
        if (at == std::string_view::npos) return;
        while (true) {
            const std::size_t end = searched.find('\n', copy.start);
            if (end == std::string_view::npos || at <= end) break;
            copy.next();
            original.next();
        }
        // A needle that ends past the line feed cannot match within the line.
        const std::size_t line_end = searched.find('\n', copy.start);
        if (line_end != std::string_view::npos && at + needle.size() > line_end) {
            from = at + 1;
            continue;
        }
        if (!visit(original.number, original.line())) return;
        if (!copy.next()) return;
        original.next();
        from = copy.start;
    }
}

}  // namespace ombly::files
