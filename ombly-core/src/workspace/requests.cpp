#include "workspace/requests.h"

namespace ombly::workspace {

namespace {

using codec::DecodeError;

template <typename T>
codec::DecodeStatus decode_member(const json::Value& value, T& out) {
    return codec::decode_into(value, out);
}

}  // namespace

// Page keys first, in payload order; the search keys afterwards from what was set aside, so
// that a fault in a page key is reported ahead of any fault among the search keys.
Result<SearchPageRequest, DecodeError> decode_search_page_request(const json::Value& payload) {
    const json::Object* members = payload.if_object();
    if (!members) return fail(codec::invalid_type(payload, "struct SearchPageRequest"));
    SearchPageRequest out;
    json::Object rest;
    for (const json::Member& member : *members) {
        codec::DecodeStatus status = Ok{};
        if (member.key == "cursor") status = decode_member(member.value, out.cursor);
        else if (member.key == "resultKinds") status = decode_member(member.value, out.result_kinds);
        else if (member.key == "pageSize") status = decode_member(member.value, out.page_size);
        else rest.insert(member.key, member.value);
        if (!status) return fail(std::move(status).error());
    }
    auto search = codec::decode<SearchRequest>(json::Value(std::move(rest)));
    if (!search) return fail(std::move(search).error());
    out.search = std::move(search).value();
    return out;
}

Result<ConfigureIndexingRequest, DecodeError> decode_configure_indexing_request(const json::Value& payload) {
    const json::Object* members = payload.if_object();
    if (!members) return fail(codec::invalid_type(payload, "struct ConfigureIndexingRequest"));
    ConfigureIndexingRequest out;
    bool has_root = false;
    std::vector<const json::Member*> rest;
    for (const json::Member& member : *members) {
        codec::DecodeStatus status = Ok{};
        if (member.key == "root") {
            has_root = true;
            status = decode_member(member.value, out.root);
        } else if (member.key == "ownerId") {
            status = decode_member(member.value, out.owner_id);
        } else if (member.key == "refresh") {
            status = decode_member(member.value, out.refresh);
        } else if (member.key == "paths") {
            status = decode_member(member.value, out.paths);
        } else {
            rest.push_back(&member);
        }
        if (!status) return fail(std::move(status).error());
    }
    if (!has_root) return fail(codec::missing_field("root"));
    bool seen[3] = {false, false, false};
    for (const json::Member* member : rest) {
        codec::DecodeStatus status = Ok{};
        if (member->key == "manualExcludedDirectories") {
            seen[0] = true;
            status = decode_member(member->value, out.settings.manual_excluded_directories);
        } else if (member->key == "includedDirectories") {
            seen[1] = true;
            status = decode_member(member->value, out.settings.included_directories);
        } else if (member->key == "gitIgnoreEnabled") {
            seen[2] = true;
            status = decode_member(member->value, out.settings.git_ignore_enabled);
        }
        if (!status) return fail(std::move(status).error());
    }
    constexpr std::string_view kSettingsKeys[3] = {"manualExcludedDirectories", "includedDirectories",
                                                   "gitIgnoreEnabled"};
    for (int i = 0; i < 3; ++i) {
        if (!seen[i]) return fail(codec::missing_field(kSettingsKeys[i]));
    }
    return out;
}

Result<WorkspaceChangeFilterRequest, DecodeError> decode_change_filter_request(const json::Value& payload) {
    const DecodeError no_form{"data did not match any variant of untagged enum WorkspaceChangeFilterRequest"};
    if (payload.is_array()) {
        WorkspaceChangeFilterRequest out;
        if (!codec::decode_into(payload, out.paths)) return fail(no_form);
        return out;
    }
    if (!payload.is_object()) return fail(no_form);
    auto rules = codec::decode<WorkspaceChangeFilterRequest>(payload);
    if (!rules) return fail(no_form);
    return std::move(rules).value();
}

}  // namespace ombly::workspace
