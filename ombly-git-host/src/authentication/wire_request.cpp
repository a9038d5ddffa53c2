#include "authentication/wire_request.h"

#include "base/text/lossy_decode.h"
#include "json/reader.h"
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

}  // namespace

std::string WireRequest::serialize() const {
    std::string text = "{\"token\":";
    std::string token_text = text::decode_utf8_lossy(token.view());
    json::append_string(text, token_text);
    wipe(token_text);
    text += ",\"prompt\":";
    json::append_string(text, text::decode_utf8_lossy(prompt));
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
