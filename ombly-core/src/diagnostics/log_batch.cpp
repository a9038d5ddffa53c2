#include "diagnostics/log_batch.h"

#include "diagnostics/catalog.h"
#include "diagnostics/channel.h"
#include "diagnostics/event_codec.h"
#include "diagnostics/wire.h"

namespace ombly::diagnostics {

namespace {

using record::BatchEntry;

struct Previous {
    StructuredLogEvent event;
    std::uint64_t fingerprint = 0;
    std::optional<std::string> channel;
};

RecordError invalid_event_shape() { return {-32051, "Invalid structured event shape"}; }

BatchEntry error_entry(RecordError error) { return BatchEntry{std::nullopt, std::nullopt, std::move(error)}; }

bool repeats(const Previous& previous, const StructuredLogEvent& event, std::uint64_t fingerprint,
             const std::optional<std::string>& channel) {
    return previous.fingerprint == fingerprint && previous.event.event == event.event &&
           previous.event.fields == event.fields && previous.event.op == event.op &&
           previous.event.level == event.level && previous.event.msg == event.msg && previous.channel == channel;
}

// Decodes and, when asked, validates one event: the event with its channel, or the error.
RecordResult<std::pair<StructuredLogEvent, std::optional<std::string>>> prepare(const json::Value& value,
                                                                                bool validate) {
    auto decoded = codec::decode<StructuredLogEvent>(value);
    if (!decoded) return fail(invalid_event_shape());
    std::optional<std::string> channel;
    if (validate) {
        auto validated = catalog::validate_event(*decoded, value);
        if (!validated) return fail(std::move(validated).error());
        channel = std::move(validated).value();
    }
    return std::pair{std::move(decoded).value(), std::move(channel)};
}

class Folder {
public:
    explicit Folder(std::vector<BatchEntry>& results) : results_(results) {}

    void seed(Previous previous) { previous_ = std::move(previous); }
    void forget() { previous_.reset(); }

    void flush() {
        std::optional<record::RunStart> first;
        if (previous_) first = record::RunStart{previous_->event, previous_->channel};
        record::flush_repeated(results_, first, last_repeat_, count_);
    }

    bool absorb(const StructuredLogEvent& event, std::uint64_t fingerprint, const std::optional<std::string>& channel) {
        if (!previous_ || !repeats(*previous_, event, fingerprint, channel)) return false;
        if (count_ != UINT64_MAX) ++count_;
        last_repeat_ = event;
        return true;
    }

private:
    std::vector<BatchEntry>& results_;
    std::optional<Previous> previous_;
    std::optional<StructuredLogEvent> last_repeat_;
    std::uint64_t count_ = 0;
};

}  // namespace

EncodeLogBatchResponse encode_log_batch(const EncodeLogBatchRequest& request) {
    EncodeLogBatchResponse response;
    if (!request.headers.empty()) {
        auto path = channel::session_folder_path(request.headers.front().started, request.headers.front().session);
        if (path) response.session_path = std::move(path).value();
    }
    for (const LogFileHeader& header : request.headers) {
        auto line = record::render_header(header);
        response.headers.push_back(line ? BatchEntry{header.channel, std::move(line).value(), std::nullopt}
                                        : error_entry(std::move(line).error()));
    }

    Folder folder(response.results);
    if (!request.previous_event.is_null()) {
        if (auto seeded = prepare(request.previous_event, request.validate_catalog)) {
            auto& [event, channel] = *seeded;
            const std::uint64_t fingerprint = record::event_fingerprint(event, channel);
            folder.seed(Previous{std::move(event), fingerprint, std::move(channel)});
        }
    }
    for (const json::Value& value : request.events) {
        auto prepared = prepare(value, request.validate_catalog);
        if (!prepared) {
            folder.flush();
            folder.forget();
            response.results.push_back(error_entry(std::move(prepared).error()));
            continue;
        }
        auto& [event, channel] = *prepared;
        const std::uint64_t fingerprint = record::event_fingerprint(event, channel);
        if (request.deduplicate && folder.absorb(event, fingerprint, channel)) continue;
        folder.flush();
        auto line = record::render_event(event);
        response.results.push_back(line ? BatchEntry{channel, std::move(line).value(), std::nullopt}
                                        : error_entry(std::move(line).error()));
        folder.seed(Previous{std::move(event), fingerprint, std::move(channel)});
    }
    folder.flush();
    return response;
}

void serialize_log_entries_field(json::Object& object, std::string_view key, const std::vector<BatchEntry>& entries) {
    json::Array items;
    items.reserve(entries.size());
    for (const BatchEntry& entry : entries) {
        json::Object item;
        item.reserve(static_cast<std::size_t>(entry.channel.has_value()) + entry.line.has_value() + entry.error.has_value());
        if (entry.channel) item.append_new("channel", json::Value(*entry.channel));
        if (entry.line) item.append_new("line", json::Value(*entry.line));
        if (entry.error) item.append_new("error", encode_record_error(*entry.error));
        items.push_back(json::Value(std::move(item)));
    }
    object.insert(std::string(key), json::Value(std::move(items)));
}

json::Value encode_log_batch_response(const EncodeLogBatchResponse& response) {
    json::Object object;
    serialize_log_entries_field(object, "headers", response.headers);
    if (response.session_path) object.append_new("sessionPath", json::Value(*response.session_path));
    serialize_log_entries_field(object, "results", response.results);
    return json::Value(std::move(object));
}

}  // namespace ombly::diagnostics
