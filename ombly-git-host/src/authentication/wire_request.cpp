#include "authentication/wire_request.h"

#include "json/reader.h"
#include "base/text/utf8.h"
#include "json/writer.h"

namespace ombly::authentication {
namespace {

// The parsed value holds its own copy of the token; it is wiped before release.
struct ParsedRequest {
    json::Value value;
    ~ParsedRequest() {
        json::Value* token = nullptr;
        if (json::Object* members = value.if_object()) token = members->find("token");
        if (json::Array* items = value.if_array(); items && !items->empty()) token = &items->front();
        if (token && token->is_string()) wipe(token->as_string());
    }
};

// The prompt comes from Git or ssh and may hold bytes that are not UTF-8; they are written as
// U+FFFD so that the request stays valid JSON.
std::string valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        const std::size_t length = text::utf8_sequence_length(at, end);
        if (length == 0) {
            text::append_utf8(out, 0xFFFD);
            ++at;
        } else {
            out.append(at, length);
            at += length;
        }
    }
    return out;
}

}  // namespace

std::string WireRequest::serialize() const {
    std::string text = "{\"token\":";
    std::string token_text = valid_utf8(token.view());
    json::append_string(text, token_text);
    wipe(token_text);
    text += ",\"prompt\":";
    json::append_string(text, valid_utf8(prompt));
    text += '}';
    return text;
}

Result<WireRequest, std::string> WireRequest::deserialize(std::string_view text) {
    auto parsed_text = json::parse(text);
    if (!parsed_text) {
        const bool duplicate = parsed_text.error().description.starts_with("duplicate field");
        return fail(std::string(duplicate ? "duplicate member" : "invalid JSON"));
    }
    ParsedRequest parsed{std::move(parsed_text).value()};
    const json::Value& value = parsed.value;
    if (const json::Array* items = value.if_array()) {
        if (items->size() != 2 || !(*items)[0].is_string() || !(*items)[1].is_string()) {
            return fail(std::string("expected an array of two strings"));
        }
        return WireRequest{SecretText((*items)[0].as_string()), (*items)[1].as_string()};
    }
    if (!value.is_object()) return fail(std::string("expected an object"));
    const json::Value* token = value.find("token");
    const json::Value* prompt = value.find("prompt");
    if (!token || !prompt) return fail(std::string("missing member"));
    if (!token->is_string() || !prompt->is_string()) return fail(std::string("member is not a string"));
    return WireRequest{SecretText(token->as_string()), prompt->as_string()};
}

}  // namespace ombly::authentication
