#include "diagnostics/query_v2.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>
#include <tuple>

#include "diagnostics/channel.h"
#include "diagnostics/filter.h"
#include "diagnostics/redaction.h"
#include "platform/text/case_mapping.h"

namespace ombly::diagnostics::query_v2 {

namespace {

RecordError invalid_source_path() { return {-32050, "Invalid query source path"}; }

constexpr std::pair<std::string_view, std::string_view> kLegacyFolders[] = {
    {"run", "run"},         {"git", "vcs"}, {"plugins", "plugins"}, {"language", "lsp"}, {"application", "app"},
    {"performance", "perf"},
};

bool is_control_at(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c <= 0x1F || c == 0x7F) return true;
    return c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

bool is_legacy_file_name(std::string_view name) {
    return name == "ombly.log" || (name.size() >= 6 && name.starts_with("ombly.") && name.ends_with(".log"));
}

RecordResult<std::string> channel_of_file_name(std::string_view name) {
    if (!name.ends_with(".log")) return fail(invalid_source_path());
    std::string_view stem = name.substr(0, name.size() - 4);
    const std::size_t tilde = stem.rfind('~');
    if (tilde != std::string_view::npos) {
        const std::string_view number = stem.substr(tilde + 1);
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (number.empty() || error != std::errc() || end != number.data() + number.size() || value == 0 ||
            std::to_string(value) != number)
            return fail(invalid_source_path());
        stem = stem.substr(0, tilde);
    }
    if (stem == channel::kOverflowStem) return std::string(stem);
    return channel::validate_channel(stem);
}

std::int64_t epoch_ms(const Instant& instant) {
    // Floor division: parts below a millisecond are dropped, also before 1970.
    return instant.seconds * 1000 + static_cast<std::int64_t>(instant.nanos / 1000000);
}

struct SortKey {
    Instant time;
    std::uint64_t seq;
    std::string_view relative_path;  // the request's, which outlives the query
    std::uint64_t line_number;
    std::size_t source_index;
    friend bool operator<(const SortKey& a, const SortKey& b) {
        return std::tie(a.time, a.seq, a.relative_path, a.line_number, a.source_index) <
               std::tie(b.time, b.seq, b.relative_path, b.line_number, b.source_index);
    }
};

struct Selection {
    const LogQueryV2Request& request;
    filter::CompiledFilter filter;
    std::optional<Instant> lower;
    std::optional<Instant> upper;
    std::size_t limit = kDefaultLimit;
    std::string needle;
};

RecordResult<Selection> validate(const LogQueryV2Request& request) {
    Selection selection{request, filter::parse_filter(request.expression.value_or("")), {}, {}, kDefaultLimit, {}};
    if (!selection.filter.errors.empty()) return fail(RecordError{-32060, "Invalid log filter expression"});
    if (request.histogram_buckets && (*request.histogram_buckets < 1 || *request.histogram_buckets > 240))
        return fail(RecordError{-32061, "Invalid histogram bucket count"});
    for (const std::string& prefix : request.channel_prefixes) {
        if (prefix == channel::kOverflowStem) continue;
        if (auto ok = channel::validate_channel(prefix); !ok) return fail(std::move(ok).error());
    }
    for (const auto& [key, value] : request.fields) {
        if (auto ok = channel::validate_segment(key); !ok) return fail(std::move(ok).error());
    }
    std::optional<Instant> bounds[4];
    const std::optional<std::string>* texts[4] = {&request.since, &request.until, &request.filter_since,
                                                  &request.filter_until};
    for (int i = 0; i < 4; ++i) {
        if (!*texts[i]) continue;
        auto bound = parse_time_bound(**texts[i]);
        if (!bound) return fail(std::move(bound).error());
        bounds[i] = *bound;
    }
    for (int i = 0; i < 4; i += 2) {
        if (bounds[i] && bounds[i + 1] && *bounds[i + 1] < *bounds[i])
            return fail(RecordError{-32052, "Query time range is reversed"});
    }
    for (const auto& [name, seq] : request.after_sequences) {
        if (name.empty()) continue;
        if (auto ok = channel::parse_session_directory_name(name); !ok) return fail(std::move(ok).error());
    }
    selection.lower = bounds[0];
    if (bounds[2] && (!selection.lower || *selection.lower < *bounds[2])) selection.lower = bounds[2];
    selection.upper = bounds[1];
    if (bounds[3] && (!selection.upper || *bounds[3] < *selection.upper)) selection.upper = bounds[3];
    if (request.limit) selection.limit = static_cast<std::size_t>(std::clamp<std::uint64_t>(*request.limit, 1, kLargestLimit));
    if (request.search) selection.needle = platform::text::to_simple_lower(*request.search);
    return selection;
}

bool channel_selected(const std::vector<std::string>& prefixes, std::string_view channel) {
    if (prefixes.empty()) return true;
    for (const std::string& prefix : prefixes) {
        if (channel == prefix) return true;
        if (channel.size() > prefix.size() && channel.starts_with(prefix) && channel[prefix.size()] == '/') return true;
    }
    return false;
}

void count_level(LevelCounts& counts, LogLevel level) {
    switch (level) {
        case LogLevel::Debug: ++counts.debug; break;
        case LogLevel::Info: ++counts.info; break;
        case LogLevel::Warn: ++counts.warn; break;
        case LogLevel::Error: ++counts.error; break;
    }
}

class Query {
public:
    Query(const Selection& selection, LineReading reading) : selection_(selection), reading_(reading) {
        if (selection.request.op) response_.op_summary = OpSummary{*selection.request.op};
    }

    RecordStatus run() {
        const auto& sources = selection_.request.sources;
        for (std::size_t index = 0; index < sources.size(); ++index) {
            const LogSourceV2& source = sources[index];
            auto classified = classify_source(source.relative_path);
            if (!classified) return fail(std::move(classified).error());
            if (source.first_line_number == 0) return fail(invalid_source_path());
            std::string session;
            if (source.relative_path.starts_with("sessions/")) {
                const std::string_view rest = std::string_view(source.relative_path).substr(9);
                session = std::string(rest.substr(0, rest.find('/')));
            }
            SourceInput input{source.text, source.starts_mid_line, source.first_line_number, classified->legacy,
                              std::move(classified->channel)};
            Origin origin{session, source.relative_path, index};
            std::optional<RecordError> failure;
            const RecordSink yield = [&](LogRecord&& record, std::uint64_t line_number, std::string_view channel) {
                auto status = take(std::move(record), line_number, channel, origin);
                if (!status) failure = std::move(status).error();
                return status.ok();
            };
            if (input.legacy || !selective()) {
                read_source_lines(input, state_, yield);
            } else {
                bool stopped = false;
                const LineRulesFor rules = [&](std::string_view channel) { return rules_for(channel, session); };
                auto parts = scan_source_lines(input, state_, rules, yield, stopped);
                if (!stopped) {
                    if (auto status = take_scanned(parts, input.channel, origin); !status) return status;
                }
            }
            if (failure) return fail(std::move(*failure));
        }
        return Ok{};
    }

    LogQueryV2Response finish() {
        response_.truncated = response_.truncated || state_.truncated;
        response_.skipped_invalid_lines = state_.skipped_invalid_lines;
        response_.records.reserve(collection_.size());
        for (auto& [key, record] : collection_) {
            // Records kept on the reading threads come with both.
            if (record.line.empty()) record.line = record::render_record(record.record);
            if (record.fold_key.empty()) record.fold_key = fold_key(record.channel, record.record);
            if (response_.op_summary) record.op_offset_ms = record.epoch_ms - response_.op_summary->first_epoch_ms;
            response_.records.push_back(std::move(record));
        }
        if (selection_.request.histogram_buckets && !samples_.empty()) {
            const auto n = static_cast<std::int64_t>(*selection_.request.histogram_buckets);
            std::int64_t start = samples_.front().first;
            std::int64_t max = start;
            for (const auto& [ms, level] : samples_) {
                start = std::min(start, ms);
                max = std::max(max, ms);
            }
            LogHistogram histogram;
            histogram.start_epoch_ms = start;
            histogram.bucket_ms = (max - start + n) / n;
            histogram.end_epoch_ms = start + n * histogram.bucket_ms;
            histogram.buckets.resize(static_cast<std::size_t>(n));
            for (const auto& [ms, level] : samples_) {
                count_level(histogram.buckets[static_cast<std::size_t>((ms - start) / histogram.bucket_ms)], level);
            }
            response_.histogram = std::move(histogram);
        }
        return std::move(response_);
    }

private:
    // Where the records of one source come from.
    struct Origin {
        const std::string& session;
        const std::string& relative_path;
        std::size_t index;
    };

    // Whether the request rejects most records on their reserved fields or raw line, so that
    // reading the lines in place pays.
    bool selective() const {
        const LogQueryV2Request& request = selection_.request;
        if (reading_ != LineReading::InPlace) return false;
        return !selection_.needle.empty() || !request.fields.empty() || request.minimum_level || request.levels ||
               request.op || !request.channel_prefixes.empty() || !request.after_sequences.empty();
    }

    LineRules rules_for(std::string_view channel, const std::string& session) const {
        const LogQueryV2Request& request = selection_.request;
        LineRules rules;
        rules.channel = std::string(channel);
        if (const auto cursor = request.after_sequences.find(session); cursor != request.after_sequences.end())
            rules.after_sequence = cursor->second;
        rules.channel_selected = channel_selected(request.channel_prefixes, channel);
        rules.request = &request;
        rules.prefilter = make_line_prefilter(selection_.needle, request.fields, channel);
        rules.keep = [this, channel = std::string(channel)](LogRecord& record) {
            record = redact_record(std::move(record));
            return passes_text_filters(record, channel);
        };
        return rules;
    }

    // The parts of a source read in place: their counts, then the lines they left.
    RecordStatus take_scanned(std::vector<ScannedPart>& parts, std::string_view channel, const Origin& origin) {
        for (ScannedPart& part : parts) {
            if (part.totals.total > 0) {
                ChannelTotals& totals = response_.channels[std::string(channel)];
                totals.total += part.totals.total;
                totals.warn += part.totals.warn;
                totals.error += part.totals.error;
                note_sequence(origin.session, *part.last_sequence);
            }
        }
        for (ScannedPart& part : parts) {
            for (LeftLine& left : part.left) {
                if (left.kept) {
                    auto status = place(std::move(*left.kept), left.line_number, channel, origin);
                    if (!status) return status;
                    continue;
                }
                auto parsed = record::parse_line(left.line);
                LogRecord* record = parsed ? std::get_if<LogRecord>(&*parsed) : nullptr;
                if (!record) {
                    ++state_.skipped_invalid_lines;
                    continue;
                }
                auto status = take(std::move(*record), left.line_number, channel, origin);
                if (!status) return status;
            }
        }
        return Ok{};
    }

    void count(const LogRecord& record, std::string_view channel, const std::string& session) {
        ChannelTotals& totals = response_.channels[std::string(channel)];
        ++totals.total;
        if (record.level == LogLevel::Warn) ++totals.warn;
        if (record.level == LogLevel::Error) ++totals.error;
        note_sequence(session, record.seq);
    }

    void note_sequence(const std::string& session, std::uint64_t seq) {
        auto [sequence, inserted] = response_.session_sequences.try_emplace(session, seq);
        if (!inserted) sequence->second = std::max(sequence->second, seq);
    }

    RecordStatus take(LogRecord&& record, std::uint64_t line_number, std::string_view channel, const Origin& origin) {
        count(record, channel, origin.session);
        return select(std::move(record), line_number, channel, origin);
    }

    // The filters, in order, then the record's place among those kept. Redaction changes
    // neither the level, the sequence number, the operation nor the time: it waits for the
    // filters that read the text.
    RecordStatus select(LogRecord&& raw, std::uint64_t line_number, std::string_view channel, const Origin& origin) {
        const LogQueryV2Request& request = selection_.request;
        if (const auto cursor = request.after_sequences.find(origin.session);
            cursor != request.after_sequences.end() && raw.seq <= cursor->second)
            return Ok{};
        if (!channel_selected(request.channel_prefixes, channel)) return Ok{};
        const auto time = parse_rfc3339(raw.ts);
        if (!time) return fail(errors::invalid_timestamp());
        if (request.minimum_level && raw.level < *request.minimum_level) return Ok{};
        if (request.levels &&
            std::find(request.levels->begin(), request.levels->end(), raw.level) == request.levels->end())
            return Ok{};
        if (request.op && (!raw.op || *raw.op != *request.op)) return Ok{};
        LogRecord record = redact_record(std::move(raw));
        if (!passes_text_filters(record, channel)) return Ok{};
        return place(KeptRecord{std::move(record), {}, {}}, line_number, channel, origin);
    }

    // The field filters, the search and the filter expression, on the redacted record.
    bool passes_text_filters(const LogRecord& record, std::string_view channel) const {
        if (fields_mismatch(selection_.request.fields, record)) return false;
        if (!selection_.needle.empty() && !filter::record_text_contains(record, channel, selection_.needle))
            return false;
        return filter::filter_matches(selection_.filter.terms, record, channel);
    }

    // A selected record: the histogram, the time range, the operation summary, the counts,
    // and its place among those kept.
    RecordStatus place(KeptRecord&& kept, std::uint64_t line_number, std::string_view channel, const Origin& origin) {
        const LogQueryV2Request& request = selection_.request;
        LogRecord& record = kept.record;
        const auto time = parse_rfc3339(record.ts);
        if (!time) return fail(errors::invalid_timestamp());
        const std::int64_t ms = epoch_ms(*time);
        if (request.histogram_buckets) samples_.emplace_back(ms, record.level);
        if (selection_.lower && *time < *selection_.lower) return Ok{};
        if (selection_.upper && *selection_.upper < *time) return Ok{};
        if (response_.op_summary) {
            OpSummary& summary = *response_.op_summary;
            if (summary.count == 0) {
                summary.first_epoch_ms = summary.last_epoch_ms = ms;
            } else {
                summary.first_epoch_ms = std::min(summary.first_epoch_ms, ms);
                summary.last_epoch_ms = std::max(summary.last_epoch_ms, ms);
            }
            ++summary.count;
            summary.duration_ms = summary.last_epoch_ms - summary.first_epoch_ms;
        }
        WarnErrorCounts& counts = response_.channel_counts[std::string(channel)];
        if (record.level == LogLevel::Warn) ++counts.warn;
        if (record.level == LogLevel::Error) ++counts.error;

        SortKey key{*time, record.seq, origin.relative_path, line_number, origin.index};
        if (collection_.size() >= selection_.limit && key < collection_.begin()->first) {
            response_.truncated = true;  // older than everything kept: it would go at once
            return Ok{};
        }
        // The line and the fold key are made in finish(), for the records the limit keeps,
        // unless a reading thread made them.
        QueriedRecord queried;
        queried.channel = std::string(channel);
        queried.relative_path = origin.relative_path;
        queried.line_number = line_number;
        queried.epoch_ms = ms;
        queried.record = std::move(record);
        queried.line = std::move(kept.line);
        queried.fold_key = std::move(kept.fold_key);
        collection_.emplace(std::move(key), std::move(queried));
        if (collection_.size() > selection_.limit) {
            collection_.erase(collection_.begin());
            response_.truncated = true;
        }
        return Ok{};
    }

    const Selection& selection_;
    LineReading reading_;
    QueryState state_;
    LogQueryV2Response response_;
    std::vector<std::pair<std::int64_t, LogLevel>> samples_;
    std::multimap<SortKey, QueriedRecord> collection_;
};

}  // namespace

RecordResult<ClassifiedSource> classify_source(std::string_view path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == ':' || path[i] == '\\' || is_control_at(path, i)) return fail(invalid_source_path());
    }
    std::vector<std::string_view> segments;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") return fail(invalid_source_path());
        segments.push_back(segment);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (segments.size() == 2 && is_legacy_file_name(segments[1])) {
        for (const auto& [folder, channel] : kLegacyFolders) {
            if (segments[0] == folder) return ClassifiedSource{std::string(channel), true};
        }
    }
    std::string_view file_name = path;
    if (segments[0] == "sessions") {
        if (segments.size() < 3) return fail(invalid_source_path());
        if (auto ok = channel::parse_session_directory_name(segments[1]); !ok) return fail(std::move(ok).error());
        file_name = path.substr(segments[0].size() + segments[1].size() + 2);
    }
    auto channel = channel_of_file_name(file_name);
    if (!channel) return fail(std::move(channel).error());
    return ClassifiedSource{std::move(channel).value(), false};
}

LogRecord redact_record(LogRecord record) {
    if (may_need_redaction(record.msg)) record.msg = redact_text(record.msg);
    for (auto& [key, value] : record.context) {
        if (is_sensitive_key(key) || may_need_redaction(value)) value = redact_field_value(key, value);
    }
    return record;
}

std::string fold_key(std::string_view channel, const LogRecord& record) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto feed = [&](std::string_view text) {
        std::uint64_t length = text.size();
        for (int i = 0; i < 8; ++i) {
            hash ^= (length >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
        for (char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    };
    feed(channel);
    feed(level_name(record.level));
    feed(record.event);
    feed(record.msg);
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = "0123456789abcdef"[hash & 0xFu];
    return text;
}

RecordResult<Instant> parse_time_bound(std::string_view text) {
    const auto instant = parse_rfc3339(text);
    if (!instant) return fail(errors::invalid_timestamp());
    return *instant;
}

bool fields_mismatch(const std::map<std::string, std::string>& fields, const LogRecord& record) {
    for (const auto& [key, expected] : fields) {
        bool equal = false;
        if (key == "level") {
            equal = expected == level_name(record.level);
        } else if (key == "event") {
            equal = expected == record.event;
        } else if (key == "seq") {
            equal = expected == std::to_string(record.seq);
        } else if (key == "msg") {
            equal = expected == record.msg;
        } else if (key == "ts") {
            equal = expected == record.ts;
        } else if (key == "op") {
            equal = record.op && expected == *record.op;
        } else {
            const auto found = record.context.find(key);
            equal = found != record.context.end() && found->second == expected;
        }
        if (!equal) return true;
    }
    return false;
}

RecordResult<LogQueryV2Response> query_logs_v2(const LogQueryV2Request& request, LineReading reading) {
    auto selection = validate(request);
    if (!selection) return fail(std::move(selection).error());
    Query query(*selection, reading);
    if (auto status = query.run(); !status) return fail(std::move(status).error());
    return query.finish();
}

}  // namespace ombly::diagnostics::query_v2
