// The filter language meets what users type: parse anything, then evaluate the terms that
// parsed against a record, and check the invariants of the parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "diagnostics/filter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ombly::diagnostics;
    const std::string_view expression(reinterpret_cast<const char*>(data), size);
    const filter::CompiledFilter parsed = filter::parse_filter(expression);
    if (expression.size() > filter::kExpressionLimit && (parsed.errors.size() != 1 || !parsed.terms.empty())) std::abort();
    for (const auto& term : parsed.terms) {
        if (term.start >= term.end || term.end > expression.size() || term.value.empty()) std::abort();
        if (term.kind == filter::FilterTermKind::Regex && !term.regex) std::abort();
    }
    for (const auto& error : parsed.errors) {
        if (error.start > error.end || error.message.empty()) std::abort();
    }
    LogRecord record;
    record.ts = "2024-05-01T10:00:00.000Z";
    record.level = LogLevel::Warn;
    record.seq = 42;
    record.event = "vcs.git.command";
    record.op = "build.compile";
    record.msg = "Build failed: token=abc \xC3\xA9t\xC3\xA9";
    record.context = {{"path", "src/Main.java"}, {"status", "not_ok"}};
    (void)filter::filter_matches(parsed.terms, record, "lsp/java");
    return 0;
}
