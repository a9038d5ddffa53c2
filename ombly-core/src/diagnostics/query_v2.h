// The structured log query: the caller hands in the texts of log files with their paths;
// records are read, redacted and selected, and returned newest-kept with cursors, a level
// histogram, an operation summary, per-channel counts and fold keys. Touches no file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/query_v2_prefilter.h"
#include "diagnostics/record.h"
#include "diagnostics/timestamp.h"
#include "json/value.h"

namespace ombly::diagnostics::query_v2 {

inline constexpr std::size_t kDefaultLimit = 2000;
inline constexpr std::size_t kLargestLimit = 10000;
inline constexpr std::uint64_t kFoldMinimumRun = 3;
inline constexpr std::size_t kQueryByteBudget = 10485760;
inline constexpr std::string_view kLegacyEvent = "legacy";

struct LogSourceV2 {
    std::string relative_path;
    std::string text;
    bool starts_mid_line = false;
    std::uint64_t first_line_number = 1;
};

struct LogQueryV2Request {
    std::vector<LogSourceV2> sources;
    std::vector<std::string> channel_prefixes;
    std::optional<LogLevel> minimum_level;
    std::optional<std::vector<LogLevel>> levels;
    std::optional<std::string> since;
    std::optional<std::string> until;
    std::optional<std::string> filter_since;
    std::optional<std::string> filter_until;
    std::map<std::string, std::uint64_t> after_sequences;
    std::optional<std::string> search;
    std::map<std::string, std::string> fields;
    std::optional<std::string> op;
    std::optional<std::uint64_t> limit;
    std::optional<std::string> expression;
    std::optional<std::uint64_t> histogram_buckets;
};

struct QueriedRecord {
    std::string line;
    std::string channel;
    std::string relative_path;
    std::uint64_t line_number = 0;
    std::string fold_key;
    std::int64_t epoch_ms = 0;
    std::optional<std::int64_t> op_offset_ms;
    LogRecord record;
};

struct LevelCounts {
    std::uint64_t debug = 0, info = 0, warn = 0, error = 0;
};

struct LogHistogram {
    std::int64_t start_epoch_ms = 0;
    std::int64_t end_epoch_ms = 0;
    std::int64_t bucket_ms = 1;
    std::vector<LevelCounts> buckets;
};

struct OpSummary {
    std::string op;
    std::uint64_t count = 0;
    std::int64_t first_epoch_ms = 0;
    std::int64_t last_epoch_ms = 0;
    std::int64_t duration_ms = 0;
};

struct WarnErrorCounts {
    std::uint64_t warn = 0, error = 0;
};
struct ChannelTotals {
    std::uint64_t total = 0, warn = 0, error = 0;
};

struct LogQueryV2Response {
    std::map<std::string, std::uint64_t> session_sequences;
    std::vector<QueriedRecord> records;
    std::map<std::string, WarnErrorCounts> channel_counts;
    bool truncated = false;
    std::uint64_t skipped_invalid_lines = 0;
    std::map<std::string, ChannelTotals> channels;
    std::optional<LogHistogram> histogram;
    std::optional<OpSummary> op_summary;
};

struct ClassifiedSource {
    std::string channel;
    bool legacy = false;
};

// How lines are read: `InPlace` checks most lines without parsing them and parses only those
// a selective request may keep; `Full` parses, redacts and tests every line. Both give the
// same response; `Full` is the plain reading the other is measured and tested against.
enum class LineReading { InPlace, Full };

RecordResult<LogQueryV2Response> query_logs_v2(const LogQueryV2Request& request,
                                               LineReading reading = LineReading::InPlace);
RecordResult<ClassifiedSource> classify_source(std::string_view relative_path);
LogRecord redact_record(LogRecord record);
std::string fold_key(std::string_view channel, const LogRecord& record);
RecordResult<Instant> parse_time_bound(std::string_view text);
bool fields_mismatch(const std::map<std::string, std::string>& fields, const LogRecord& record);

// Reading one source text (shared budget and counters across the sources of one query).
struct QueryState {
    std::size_t budget = kQueryByteBudget;
    bool truncated = false;
    std::uint64_t skipped_invalid_lines = 0;
};

struct SourceInput {
    std::string_view text;
    bool starts_mid_line = false;
    std::uint64_t first_line_number = 1;
    bool legacy = false;
    std::string channel;
};

// Calls `yield(record, line_number, channel)` for every record, in line order; a false
// answer stops the reading (the caller met an error).
using RecordSink = std::function<bool(LogRecord&& record, std::uint64_t line_number, std::string_view channel)>;
void read_source_lines(SourceInput& input, QueryState& state, const RecordSink& yield);

// What decides, from a record line's reserved fields and raw bytes alone, that the record is
// counted but not selected; the same for every line of one source.
struct LineRules {
    std::string channel;
    std::optional<std::uint64_t> after_sequence;
    bool channel_selected = true;
    const LogQueryV2Request* request = nullptr;  // level and operation filters
    LinePrefilter prefilter;
    // Redacts a record that passed the above and tests it against the filters that read its
    // text; called on the reading threads.
    std::function<bool(LogRecord& record)> keep;
};
// The rules for the source's channel, known once its first line is read.
using LineRulesFor = std::function<LineRules(std::string_view channel)>;

// A record the reader counted and kept: redacted, with its line and fold key made on the
// reading thread.
struct KeptRecord {
    LogRecord record;
    std::string line;
    std::string fold_key;
};

// A line the reader left, in line order: a record it kept, or a line for the full reading.
struct LeftLine {
    std::string_view line;
    std::uint64_t line_number = 0;
    std::optional<KeptRecord> kept;
};

struct ScannedPart {
    ChannelTotals totals;
    std::optional<std::uint64_t> last_sequence;
    std::vector<LeftLine> left;
    std::uint64_t lines = 0;
};

// read_source_lines for a source of records whose lines are mostly rejected by `rules`: the
// first line (which may be the header) goes to `yield`, the rest is read in place on several
// threads. Every record is either counted in a part or left uncounted.
std::vector<ScannedPart> scan_source_lines(SourceInput& input, QueryState& state, const LineRulesFor& rules_for,
                                           const RecordSink& yield, bool& stopped);

RecordResult<LogRecord> parse_legacy_line(std::string_view line);
RecordResult<std::vector<std::pair<std::string, std::string>>> parse_legacy_fields(std::string_view text);

json::Value encode_response(const LogQueryV2Response& response);

}  // namespace ombly::diagnostics::query_v2
