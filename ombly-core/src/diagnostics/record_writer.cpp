#include "diagnostics/record_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <list>

#include "diagnostics/redaction.h"
#include "base/text/utf8.h"
#include "json/writer.h"

namespace ombly::diagnostics::record {

namespace {

constexpr std::size_t kLongestLine = kLineBudget - 1;

std::size_t character_size(std::string_view text, std::size_t at, std::size_t& length) {
    const auto c = static_cast<unsigned char>(text[at]);
    length = text::utf8_sequence_length(text.data() + at, text.data() + text.size());
    if (length == 0) length = 1;
    if (c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\\') return 2;
    if (c <= 0x1F || c == 0x7F) return 6;
    if (c == 0xC2 && length == 2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F) return 6;
    return length;
}

RecordResult<std::string> scalar_text(const json::Value& value) {
    if (value.is_array() || value.is_object()) return fail(errors::context_value_not_scalar());
    if (const std::string* text = value.if_string()) return *text;
    auto written = json::write(value);
    if (!written) return fail(errors::context_value_not_scalar());
    return std::move(written).value();
}

std::size_t budget_after(std::size_t encoded, std::size_t excess) { return encoded > excess ? encoded - excess : 0; }

// 64-bit FNV-1a: the fingerprint only nominates candidates within one batch.
struct Fingerprint {
    std::uint64_t state = 14695981039346656037ull;
    void bytes(std::string_view data) {
        for (char c : data) {
            state ^= static_cast<unsigned char>(c);
            state *= 1099511628211ull;
        }
    }
    void text(std::string_view data) {
        bytes(data);
        bytes("\xFF");
    }
    void number(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) bytes(std::string_view(reinterpret_cast<const char*>(&value) + i, 1));
    }
};

}  // namespace

void shrink_to_budget(std::string& value, std::size_t budget) {
    std::size_t running = 2;
    std::size_t at = 0;
    while (at < value.size()) {
        std::size_t length = 0;
        const std::size_t size = character_size(value, at, length);
        if (running + size > budget) break;
        running += size;
        at += length;
    }
    value.resize(at);
}

std::vector<std::string> truncation_order(const std::map<std::string, std::string>& context) {
    std::vector<std::pair<std::size_t, std::string>> sized;
    for (const auto& [key, value] : context) {
        if (key != "truncated") sized.emplace_back(encoded_length(value), key);
    }
    std::stable_sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> keys;
    keys.reserve(sized.size());
    for (auto& entry : sized) keys.push_back(std::move(entry.second));
    return keys;
}

namespace {

// Fields written without a map of their own; events with more take the general road.
constexpr std::size_t kInlineFields = 8;

// A context field on its way into the line: its text (the event's string, its digits, or a
// text kept in the writer's store), redacted, with its encoding classes. Left uninitialised
// until it is filled, so that room for many costs nothing.
struct FieldText {
    std::string_view key;
    std::string_view value;
    unsigned classes;
    char digits[24];
};

// Texts the writer makes on the rare roads (redaction, JSON numbers): their places do not
// move while the line is written.
using TextStore = std::list<std::string>;

// The encoding classes of each byte and whether redaction may look at it, so that one pass
// over a value answers both.
constexpr unsigned kRedactionTrigger = 0x80;
static_assert((kNeedsQuotes & kRedactionTrigger) == 0 && (kNeedsEscapes & kRedactionTrigger) == 0);
constexpr auto kWriterClass = [] {
    std::array<unsigned char, 256> table = kEncodingClass;
    for (char c : kRedactionTriggers) table[static_cast<unsigned char>(c)] |= kRedactionTrigger;
    return table;
}();

// Sixteen bytes at a time: the same classes as kWriterClass, from comparisons.
using Bytes = unsigned char __attribute__((vector_size(16)));

Bytes classes_of_block(const char* at) {
    Bytes v;
    std::memcpy(&v, at, sizeof v);
    const auto is = [](auto mask) { return reinterpret_cast<Bytes>(mask); };
    const Bytes letter = is(static_cast<Bytes>((v | 0x20) - 'a') < 26);
    const Bytes digit = is(static_cast<Bytes>(v - '0') < 10);
    const Bytes punctuation = is(static_cast<Bytes>(v - '-') < 3) | is(v == '+') | is(v == ':') | is(v == '@') |
                              is(v == '_');  // "-./" and the rest of the bare-safe signs
    const Bytes escaped = is(v < 0x20) | is(v == '"') | is(v == '\\') | is(v == 0x7F) | is(v == 0xC2);
    Bytes trigger{};
    for (char c : kRedactionTriggers) trigger |= is(v == static_cast<unsigned char>(c));
    return (~(letter | digit | punctuation) & kNeedsQuotes) | (escaped & kNeedsEscapes) | (trigger & kRedactionTrigger);
}

unsigned classes_of(std::string_view text) {
    Bytes blocks{};
    std::size_t at = 0;
    for (; at + 16 <= text.size(); at += 16) blocks |= classes_of_block(text.data() + at);
    unsigned classes = 0;
    for (int i = 0; i < 16; ++i) classes |= blocks[i];
    for (; at < text.size(); ++at) classes |= kWriterClass[static_cast<unsigned char>(text[at])];
    return classes;
}

// The text redacted (into the store when that changes it) and its encoding classes.
unsigned redact_classified(std::string_view& text, TextStore& store) {
    const unsigned classes = classes_of(text);
    if ((classes & kRedactionTrigger) == 0 || !may_need_redaction(text)) return classes & ~kRedactionTrigger;
    text = store.emplace_back(redact_text(text));
    return classes_of(text) & ~kRedactionTrigger;
}

// The text of a scalar: a string as it is, an integer in decimal, anything else as JSON.
RecordStatus scalar_into(const json::Value& value, FieldText& field, TextStore& store) {
    if (const std::string* text = value.if_string()) {
        field.value = *text;
        return Ok{};
    }
    if (value.kind() == json::Kind::Uint || value.kind() == json::Kind::Int) {
        char* digits = field.digits;
        const auto end = value.kind() == json::Kind::Uint
                             ? std::to_chars(digits, digits + sizeof field.digits, value.as_uint()).ptr
                             : std::to_chars(digits, digits + sizeof field.digits, value.as_int()).ptr;
        field.value = std::string_view(digits, static_cast<std::size_t>(end - digits));
        return Ok{};
    }
    auto text = scalar_text(value);
    if (!text) return fail(std::move(text).error());
    field.value = store.emplace_back(std::move(text).value());
    return Ok{};
}

// Redacts the field's text in place, copying only when redaction changes it.
void redact_into(FieldText& field, TextStore& store) {
    if (is_sensitive_key(field.key)) {
        field.value = "<redacted>";
        field.classes = classes_of(field.value);
        return;
    }
    field.classes = redact_classified(field.value, store);
}

// A line over the budget: values shortened, longest first, then the message.
RecordResult<std::string> shorten(LogRecord record) {
    record.context.insert_or_assign("truncated", "1");
    const std::vector<std::string> order = truncation_order(record.context);
    std::string line = render_record(record);
    for (const std::string& key : order) {
        if (line.size() <= kLongestLine) return line;
        std::string& value = record.context[key];
        shrink_to_budget(value, budget_after(encoded_length(value), line.size() - kLongestLine));
        line = render_record(record);
    }
    if (line.size() > kLongestLine) {
        shrink_to_budget(record.msg, budget_after(encoded_length(record.msg), line.size() - kLongestLine));
        line = render_record(record);
    }
    if (line.size() > kLongestLine) return fail(errors::line_budget_exceeded());
    return line;
}

}  // namespace

RecordResult<std::string> render_event(const StructuredLogEvent& event) {
    // The checks as booleans first: a status costs more than the test.
    if (event.event.empty() || (classes_of(event.event) & kNeedsQuotes) != 0) return fail(errors::invalid_identity());
    if (event.op) {
        if (auto ok = check_identity(*event.op); !ok) return fail(std::move(ok).error());
    }
    TextStore store;
    std::vector<FieldText> spilled;  // only for events with many fields
    std::array<FieldText, kInlineFields> inline_fields;
    const bool spill = event.fields.size() > kInlineFields;
    if (spill) spilled.resize(event.fields.size());
    FieldText* fields = spill ? spilled.data() : inline_fields.data();
    std::size_t count = 0;
    for (const auto& [key, value] : event.fields) {
        if (!is_context_key(key)) return fail(std::move(check_context_key(key)).error());
        FieldText& field = fields[count++];
        field.key = key;
        if (auto ok = scalar_into(value, field, store); !ok) return fail(std::move(ok).error());
        redact_into(field, store);
    }
    std::string canonical;
    std::string_view ts = event.ts;
    if (!is_canonical_timestamp(ts)) {
        auto made = canonical_timestamp(event.ts);
        if (!made) return fail(std::move(made).error());
        canonical = std::move(made).value();
        ts = canonical;
    }
    std::string_view msg = event.msg;
    const unsigned msg_classes = redact_classified(msg, store);
    struct Pairs {
        const FieldText* first;
        const FieldText* last;
        struct Iterator {
            const FieldText* at;
            std::pair<std::string_view, ClassifiedText> operator*() const {
                return {at->key, ClassifiedText{at->value, at->classes}};
            }
            Iterator& operator++() {
                ++at;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return at != other.at; }
        };
        Iterator begin() const { return {first}; }
        Iterator end() const { return {last}; }
    };
    // Room for the whole line up front: the fixed names, the level and the sequence number
    // fit in 64 bytes, and values that need quotes and escapes are rare and short.
    std::size_t size = 64 + ts.size() + event.event.size() + (event.op ? event.op->size() : 0) + msg.size();
    for (std::size_t i = 0; i < count; ++i) size += fields[i].key.size() + fields[i].value.size() + 4;
    std::string line;
    line.reserve(size);
    append_record_line(line, ts, event.level, event.seq, event.event, event.op ? &*event.op : nullptr,
                       ClassifiedText{msg, msg_classes}, Pairs{fields, fields + count});
    if (line.size() <= kLongestLine) return line;

    LogRecord record;
    for (std::size_t i = 0; i < count; ++i) record.context.emplace(fields[i].key, fields[i].value);
    record.ts = ts;
    record.level = event.level;
    record.seq = event.seq;
    record.event = event.event;
    record.op = event.op;
    record.msg = msg;
    return shorten(std::move(record));
}

StructuredLogEvent repeated_summary(const StructuredLogEvent& first, const StructuredLogEvent& last, std::uint64_t count) {
    StructuredLogEvent summary;
    summary.ts = last.ts;
    summary.seq = last.seq;
    summary.level = LogLevel::Info;
    summary.event = "log.repeated";
    summary.msg = "Repeated events";
    summary.fields.emplace("count", json::Value(count));
    summary.fields.emplace("first", json::Value(first.ts));
    summary.fields.emplace("last", json::Value(last.ts));
    summary.fields.emplace("of", json::Value(first.event));
    return summary;
}

void flush_repeated(std::vector<BatchEntry>& results, const std::optional<RunStart>& first,
                    const std::optional<StructuredLogEvent>& last, std::uint64_t& count) {
    if (count == 0) return;
    if (first && last) {
        StructuredLogEvent summary = repeated_summary(first->event, *last, count);
        summary.op = first->event.op;
        auto line = render_event(summary);
        if (line) {
            results.push_back(BatchEntry{first->channel, std::move(line).value(), std::nullopt});
        } else {
            results.push_back(BatchEntry{std::nullopt, std::nullopt, std::move(line).error()});
        }
    }
    count = 0;
}

std::uint64_t event_fingerprint(const StructuredLogEvent& event, const std::optional<std::string>& channel) {
    Fingerprint hash;
    hash.text(event.event);
    hash.number(event.fields.size());
    for (const auto& [key, value] : event.fields) {
        hash.text(key);
        auto written = json::write(value);
        hash.text(written ? *written : std::string());
    }
    hash.number(event.op ? 1 : 0);
    if (event.op) hash.text(*event.op);
    hash.number(channel ? 1 : 0);
    if (channel) hash.text(*channel);
    return hash.state;
}

}  // namespace ombly::diagnostics::record
