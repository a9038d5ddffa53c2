#include "authentication/wire_request.h"

#include <set>

#include <nlohmann/json.hpp>

namespace ombly::authentication {
namespace {

using Json = nlohmann::json;

// The parse keeps its own copy of the text, which holds the token; it is wiped before release.
struct ParsedText {
    Json value;
    ~ParsedText() {
        if (value.is_object()) {
            if (auto found = value.find("token"); found != value.end() && found->is_string()) {
                wipe(found->get_ref<std::string&>());
            }
        } else if (value.is_array() && !value.empty() && value[0].is_string()) {
            wipe(value[0].get_ref<std::string&>());
        }
    }
};

}  // namespace

std::string WireRequest::serialize() const {
    std::string text = "{\"token\":";
    text += Json(std::string(token.view())).dump(-1, ' ', false, Json::error_handler_t::replace);
    text += ",\"prompt\":";
    text += Json(prompt).dump(-1, ' ', false, Json::error_handler_t::replace);
    text += '}';
    return text;
}

Result<WireRequest, std::string> WireRequest::deserialize(std::string_view text) {
    bool duplicate = false;
    std::set<std::string> top_keys;
    const Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::key && depth == 1) {
            if (!top_keys.insert(parsed.get<std::string>()).second) duplicate = true;
        }
        return true;
    };
    ParsedText parsed{Json::parse(text.begin(), text.end(), watch, false)};
    const Json& value = parsed.value;
    if (value.is_discarded()) return fail(std::string("invalid JSON"));
    if (value.is_array()) {
        if (value.size() != 2 || !value[0].is_string() || !value[1].is_string()) {
            return fail(std::string("expected an array of two strings"));
        }
        return WireRequest{SecretText(value[0].get_ref<const std::string&>()), value[1].get<std::string>()};
    }
    if (!value.is_object()) return fail(std::string("expected an object"));
    if (duplicate) return fail(std::string("duplicate member"));
    const auto token = value.find("token");
    const auto prompt = value.find("prompt");
    if (token == value.end() || prompt == value.end()) return fail(std::string("missing member"));
    if (!token->is_string() || !prompt->is_string()) return fail(std::string("member is not a string"));
    return WireRequest{SecretText(token->get_ref<const std::string&>()), prompt->get<std::string>()};
}

}  // namespace ombly::authentication
