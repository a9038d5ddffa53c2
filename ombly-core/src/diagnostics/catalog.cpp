#include "diagnostics/catalog.h"

#include <algorithm>
#include <set>

#include "diagnostics/channel.h"
#include "diagnostics/redaction.h"
#include "base/text/utf8.h"
#include "json/writer.h"

namespace ombly::diagnostics::catalog {

namespace {

constexpr std::size_t kTextLimit = 1024;
constexpr std::size_t kPathLimit = 4096;
constexpr std::size_t kTokenLimit = 64;

RecordError field_validation_failed(std::int32_t code) { return {code, "Catalog field validation failed"}; }
RecordError invalid_catalog_field() { return {-32055, "Invalid catalog field"}; }

bool has_control(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x1F || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool short_text_of(const std::string& text, std::string_view extra) {
    if (text.empty() || text.size() > kTokenLimit) return false;
    return std::all_of(text.begin(), text.end(), [&](char c) { return is_alnum(c) || extra.find(c) != std::string_view::npos; });
}

bool is_signed_integer(const json::Value& value) {
    return value.kind() == json::Kind::Int || (value.kind() == json::Kind::Uint && value.as_uint() <= INT64_MAX);
}

bool accepts(FieldKind kind, const json::Value& value) {
    const std::string* text = value.if_string();
    switch (kind) {
        case FieldKind::Integer: return is_signed_integer(value);
        case FieldKind::Boolean: return value.is_bool();
        case FieldKind::Duration:
        case FieldKind::Unsigned: return value.kind() == json::Kind::Uint;
        case FieldKind::Identifier: return text && channel::validate_segment(*text).ok();
        case FieldKind::Token: return text && short_text_of(*text, "$-./:_");
        case FieldKind::Label: return text && short_text_of(*text, "+-._");
        case FieldKind::Path: return text && !text->empty() && text->size() <= kPathLimit && !has_control(*text);
        case FieldKind::Error:
        case FieldKind::Text: return text && text->size() <= kTextLimit && !has_control(*text);
    }
    return false;
}

struct KeyOfField {
    std::string key;
    FieldKind kind;
    bool is_code;
};

std::vector<KeyOfField> keys_of(const CatalogField& field) {
    const std::string name(field.name);
    switch (field.kind) {
        case FieldKind::Duration: return {{name + "_ms", FieldKind::Duration, false}};
        case FieldKind::Error:
            return {{name, FieldKind::Error, false},
                    {name + "_code", FieldKind::Token, true},
                    {name + "_domain", FieldKind::Token, false}};
        default: return {{name, field.kind, false}};
    }
}

// Redacts, drops control characters and cuts at a character boundary within the limit.
std::string sanitise_text(std::string_view value) {
    const std::string redacted = redact_text(value);
    std::string out;
    out.reserve(std::min(redacted.size(), kTextLimit));
    std::size_t at = 0;
    while (at < redacted.size()) {
        const auto c = static_cast<unsigned char>(redacted[at]);
        std::size_t length = text::utf8_sequence_length(redacted.data() + at, redacted.data() + redacted.size());
        if (length == 0) {
            ++at;  // not UTF-8: dropped like a control character
            continue;
        }
        const bool control = c <= 0x1F || c == 0x7F ||
                             (c == 0xC2 && static_cast<unsigned char>(redacted[at + 1]) <= 0x9F && length == 2);
        if (!control) {
            if (out.size() + length > kTextLimit) break;
            out.append(redacted, at, length);
        }
        at += length;
    }
    return out;
}

std::string replacement_text(const json::Value& value) {
    if (const std::string* text = value.if_string()) return *text;
    auto written = json::write(value);
    return written ? *written : std::string();
}

void replace_all(std::string& text, std::string_view placeholder, std::string_view replacement) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + replacement.size())) {
        text.replace(at, placeholder.size(), replacement);
    }
}

RecordResult<std::string> validate_log_event(const StructuredLogEvent& event, const json::Value& value) {
    const bool repeated = event.event == "log.repeated";
    const std::size_t expected = repeated ? 4 : 1;
    if (event.fields.size() != expected) return fail(invalid_catalog_field());
    const auto count = event.fields.find("count");
    if (count == event.fields.end() || count->second.kind() != json::Kind::Uint) return fail(invalid_catalog_field());
    if (repeated) {
        for (std::string_view key : {"first", "last", "of"}) {
            if (!event.fields.contains(std::string(key))) return fail(invalid_catalog_field());
        }
    }
    std::string channel = "app";
    if (const json::Value* given = value.find("channel"); given && given->is_string()) channel = given->as_string();
    return channel::validate_channel(channel);
}

}  // namespace

const CatalogEntry* lookup(std::string_view name) {
    const auto all = entries();
    const auto found = std::lower_bound(all.begin(), all.end(), name,
                                        [](const CatalogEntry& entry, std::string_view key) { return entry.name < key; });
    if (found == all.end() || found->name != name) return nullptr;
    return &*found;
}

std::optional<FieldFailure> validate_fields(std::string_view event, const std::map<std::string, json::Value>& fields) {
    const CatalogEntry* entry = lookup(event);
    if (!entry) return FieldFailure::UnknownEvent;
    std::set<std::string> known;
    for (const CatalogField& field : entry->fields) {
        const auto keys = keys_of(field);
        const bool any_present =
            std::any_of(keys.begin(), keys.end(), [&](const KeyOfField& key) { return fields.contains(key.key); });
        for (const KeyOfField& key : keys) {
            known.insert(key.key);
            const auto found = fields.find(key.key);
            if (found == fields.end()) {
                if (!any_present && !field.required) continue;
                return FieldFailure::MissingField;
            }
            const bool ok = accepts(key.kind, found->second) || (key.is_code && is_signed_integer(found->second));
            if (!ok) return FieldFailure::InvalidValue;
        }
    }
    for (const auto& [key, value] : fields) {
        if (!known.contains(key)) return FieldFailure::UnexpectedField;
    }
    return std::nullopt;
}

RecordResult<std::string> validate_event(StructuredLogEvent& event, const json::Value& value) {
    if (event.event == "log.repeated" || event.event == "log.dropped") return validate_log_event(event, value);
    const CatalogEntry* entry = lookup(event.event);
    if (entry) {
        for (const CatalogField& field : entry->fields) {
            if (field.kind != FieldKind::Error && field.kind != FieldKind::Text) continue;
            const auto found = event.fields.find(std::string(field.name));
            if (found != event.fields.end() && found->second.is_string())
                found->second = json::Value(sanitise_text(found->second.as_string()));
        }
    }
    if (const auto failure = validate_fields(event.event, event.fields)) {
        switch (*failure) {
            case FieldFailure::UnknownEvent: return fail(field_validation_failed(-32053));
            case FieldFailure::MissingField: return fail(field_validation_failed(-32054));
            case FieldFailure::InvalidValue: return fail(field_validation_failed(-32055));
            case FieldFailure::UnexpectedField: return fail(field_validation_failed(-32056));
        }
    }
    if (event.level != entry->level) return fail(RecordError{-32057, "Catalog level mismatch"});
    std::string channel(entry->channel);
    std::string message(entry->message);
    for (const CatalogField& field : entry->fields) {
        const std::string key = field.kind == FieldKind::Duration ? std::string(field.name) + "_ms" : std::string(field.name);
        const auto found = event.fields.find(key);
        if (found == event.fields.end()) continue;
        if (field.kind == FieldKind::Path) {
            const std::string& original = found->second.as_string();
            std::string redacted = redact_text(original);
            if (redacted == original && (original.starts_with('/') || original.find(":\\") != std::string::npos))
                redacted = "<PATH>";
            found->second = json::Value(std::move(redacted));
        }
        const std::string placeholder = "{" + std::string(field.name) + "}";
        const std::string replacement = replacement_text(found->second);
        replace_all(channel, placeholder, replacement);
        replace_all(message, placeholder, replacement);
    }
    auto checked = channel::validate_channel(channel);
    if (!checked) return fail(std::move(checked).error());
    event.msg = std::move(message);
    return channel;
}

}  // namespace ombly::diagnostics::catalog
