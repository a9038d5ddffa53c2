// The JSON answer of the structured log query.
#include "diagnostics/query_v2.h"

namespace ombly::diagnostics::query_v2 {

namespace {

json::Value encode_context(const std::map<std::string, std::string>& context) {
    json::Object object;
    object.reserve(context.size());
    for (const auto& [key, value] : context) object.append_new(key, json::Value(value));
    return json::Value(std::move(object));
}

json::Value encode_record(const QueriedRecord& queried) {
    const LogRecord& record = queried.record;
    json::Object object;
    object.reserve(15);
    object.append_new("line", json::Value(queried.line));
    object.append_new("channel", json::Value(queried.channel));
    object.append_new("relativePath", json::Value(queried.relative_path));
    object.append_new("lineNumber", json::Value(queried.line_number));
    object.append_new("foldKey", json::Value(queried.fold_key));
    object.append_new("epochMs", json::Value(queried.epoch_ms));
    if (queried.op_offset_ms) object.append_new("opOffsetMs", json::Value(*queried.op_offset_ms));
    object.append_new("ts", json::Value(record.ts));
    object.append_new("level", json::Value(level_name(record.level)));
    object.append_new("seq", json::Value(record.seq));
    object.append_new("event", json::Value(record.event));
    if (record.op) object.append_new("op", json::Value(*record.op));
    object.append_new("msg", json::Value(record.msg));
    object.append_new("fields", encode_context(record.context));
    return json::Value(std::move(object));
}

json::Value encode_histogram(const LogHistogram& histogram) {
    json::Object object;
    object.append_new("startEpochMs", json::Value(histogram.start_epoch_ms));
    object.append_new("endEpochMs", json::Value(histogram.end_epoch_ms));
    object.append_new("bucketMs", json::Value(histogram.bucket_ms));
    json::Array buckets;
    buckets.reserve(histogram.buckets.size());
    for (const LevelCounts& counts : histogram.buckets) {
        json::Object bucket;
        bucket.append_new("debug", json::Value(counts.debug));
        bucket.append_new("info", json::Value(counts.info));
        bucket.append_new("warn", json::Value(counts.warn));
        bucket.append_new("error", json::Value(counts.error));
        buckets.push_back(json::Value(std::move(bucket)));
    }
    object.append_new("buckets", json::Value(std::move(buckets)));
    return json::Value(std::move(object));
}

}  // namespace

json::Value encode_response(const LogQueryV2Response& response) {
    json::Object object;
    json::Object sequences;
    for (const auto& [session, seq] : response.session_sequences) sequences.append_new(session, json::Value(seq));
    object.append_new("sessionSequences", json::Value(std::move(sequences)));
    json::Array records;
    records.reserve(response.records.size());
    for (const QueriedRecord& record : response.records) records.push_back(encode_record(record));
    object.append_new("records", json::Value(std::move(records)));
    json::Object channel_counts;
    for (const auto& [channel, counts] : response.channel_counts) {
        json::Object entry;
        entry.append_new("warn", json::Value(counts.warn));
        entry.append_new("error", json::Value(counts.error));
        channel_counts.append_new(channel, json::Value(std::move(entry)));
    }
    object.append_new("channelCounts", json::Value(std::move(channel_counts)));
    object.append_new("truncated", json::Value(response.truncated));
    object.append_new("skippedInvalidLines", json::Value(response.skipped_invalid_lines));
    object.append_new("foldMinimumRun", json::Value(kFoldMinimumRun));
    json::Object channels;
    for (const auto& [channel, totals] : response.channels) {
        json::Object entry;
        entry.append_new("total", json::Value(totals.total));
        entry.append_new("warn", json::Value(totals.warn));
        entry.append_new("error", json::Value(totals.error));
        channels.append_new(channel, json::Value(std::move(entry)));
    }
    object.append_new("channels", json::Value(std::move(channels)));
    object.append_new("histogram", response.histogram ? encode_histogram(*response.histogram) : json::Value());
    if (response.op_summary) {
        const OpSummary& summary = *response.op_summary;
        json::Object entry;
        entry.append_new("op", json::Value(summary.op));
        entry.append_new("count", json::Value(summary.count));
        entry.append_new("firstEpochMs", json::Value(summary.first_epoch_ms));
        entry.append_new("lastEpochMs", json::Value(summary.last_epoch_ms));
        entry.append_new("durationMs", json::Value(summary.duration_ms));
        object.append_new("opSummary", json::Value(std::move(entry)));
    }
    return json::Value(std::move(object));
}

}  // namespace ombly::diagnostics::query_v2
