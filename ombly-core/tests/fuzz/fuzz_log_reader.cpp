// The log readers meet files written by other processes: every line form the store reads
// (record lines, headers, legacy lines), and whole texts through the structured query.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "diagnostics/query_v2.h"
#include "diagnostics/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ombly::diagnostics;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view first_line = text.substr(0, text.find('\n'));

    // Whatever the reader accepts renders to a line the reader accepts again, unchanged.
    if (auto parsed = record::parse_line(first_line)) {
        if (const auto* record = std::get_if<LogRecord>(&*parsed)) {
            const std::string rendered = record::render_record(*record);
            auto again = record::parse_line(rendered);
            if (!again || std::get<LogRecord>(*again) != *record) std::abort();
        }
    }
    (void)query_v2::parse_legacy_line(first_line);

    for (const char* path : {"sessions/2024-05-01T10-00-00_0f8fad5b/lsp/java.log", "git/ombly.log"}) {
        query_v2::LogQueryV2Request request;
        request.sources.push_back({path, std::string(text), (size & 1) != 0, 1});
        request.histogram_buckets = 3;
        request.expression = "-level:debug";
        request.limit = 5;
        auto response = query_v2::query_logs_v2(request);
        if (response && response->records.size() > 5) std::abort();
    }
    return 0;
}
