#include "host/platform_git_command_lines.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "host/platform_command_table.h"

namespace ombly::desktop {

namespace {

using Payload = json::Object;
using Arguments = std::vector<std::string>;
using Built = Result<Arguments, std::string>;

std::optional<json::Value> take(Payload& payload, std::string_view key) {
    json::Value* found = payload.find(key);
    if (!found) return std::nullopt;
    json::Value value = std::move(*found);
    payload.erase(key);
    return value;
}

Result<std::string, std::string> required(Payload& payload, std::string_view key) {
    auto value = take(payload, key);
    if (!value || !value->is_string() || is_blank_string(*value))
        return fail("Windows platform command requires " + std::string(key));
    return std::move(value->as_string());
}

bool switch_on(const std::optional<json::Value>& value) { return value && value->is_bool() && value->as_bool(); }

std::optional<std::string> optional_text(std::optional<json::Value> value) {
    if (!value || !value->is_string()) return std::nullopt;
    return std::move(value->as_string());
}

Built fixed(Arguments arguments) { return arguments; }

Built tag_rule(Payload& p) {
    auto name = required(p, "name");
    if (!name) return fail(name.error());
    Arguments out{"tag"};
    if (switch_on(take(p, "lightweight"))) {
        const json::Value* message = p.find("message");
        const json::Value* signed_value = p.find("signed");
        if ((signed_value && signed_value->is_bool() && signed_value->as_bool()) ||
            (message && message->is_string() && !is_blank_string(*message)))
            return fail(std::string("Lightweight tags cannot include a message or signature"));
        out.push_back("--no-sign");
    }
    if (switch_on(take(p, "signed"))) out.push_back("-s");
    if (auto message = optional_text(take(p, "message"))) out.insert(out.end(), {"-a", "-m", *message});
    out.insert(out.end(), {"--", *name});
    if (auto commit = optional_text(take(p, "commit"))) out.push_back(*commit);
    return out;
}

Built worktree_rule(Payload& p) {
    auto path = required(p, "path");
    if (!path) return fail(path.error());
    auto branch = optional_text(take(p, "branch"));
    const bool create = switch_on(take(p, "createBranch"));
    Arguments out{"worktree", "add"};
    if (create) {
        if (!branch) return fail(std::string("Creating a worktree branch requires branch"));
        out.insert(out.end(), {"-b", *branch});
    }
    out.insert(out.end(), {"--", *path});
    if (!create && branch) out.push_back(*branch);
    return out;
}

// `first` then `second` are required; `make` builds the vector from them.
std::function<Built(Payload&)> two(const char* first, const char* second,
                                   std::function<Arguments(const std::string&, const std::string&)> make) {
    return [=](Payload& p) -> Built {
        auto a = required(p, first);
        if (!a) return fail(a.error());
        auto b = required(p, second);
        if (!b) return fail(b.error());
        return make(*a, *b);
    };
}

std::function<Built(Payload&)> one(const char* key, std::function<Arguments(const std::string&)> make) {
    return [=](Payload& p) -> Built {
        auto a = required(p, key);
        if (!a) return fail(a.error());
        return make(*a);
    };
}

const std::unordered_map<std::string_view, std::function<Built(Payload&)>>& command_lines() {
    static const std::unordered_map<std::string_view, std::function<Built(Payload&)>> table = {
        {"git_get_tags",
         [](Payload&) {
             return fixed({"for-each-ref", "--sort=-creatordate",
                           "--format=%(refname:short)%00%(objectname)%00%(contents:subject)%00%(creatordate:iso-strict)%00%"
                           "(objecttype)",
                           "refs/tags"});
         }},
        {"git_create_tag", tag_rule},
        {"git_delete_tag", one("name", [](const std::string& n) { return Arguments{"tag", "-d", "--", n}; })},
        {"git_push_tag", two("name", "remote", [](const std::string& n, const std::string& r) {
             return Arguments{"push", "--", r, "refs/tags/" + n};
         })},
        {"git_delete_remote_tag", two("name", "remote", [](const std::string& n, const std::string& r) {
             return Arguments{"push", "--delete", "--", r, "refs/tags/" + n};
         })},
        {"git_get_remotes", [](Payload&) { return fixed({"remote", "-v"}); }},
        {"git_add_remote", two("name", "url", [](const std::string& n, const std::string& u) {
             return Arguments{"remote", "add", "--", n, u};
         })},
        {"git_remove_remote", one("name", [](const std::string& n) { return Arguments{"remote", "remove", "--", n}; })},
        {"git_get_worktrees", [](Payload&) { return fixed({"worktree", "list", "--porcelain"}); }},
        {"git_add_worktree", worktree_rule},
        {"git_reset_all", [](Payload&) { return fixed({"reset", "HEAD"}); }},
    };
    return table;
}

const std::unordered_map<std::string_view, const char*>& hunk_modes() {
    static const std::unordered_map<std::string_view, const char*> modes = {
        {"git_stage_hunk", "stage"}, {"git_unstage_hunk", "unstage"}, {"git_discard_hunk", "discard"}};
    return modes;
}

}  // namespace

bool is_git_command_line_method(std::string_view method) {
    return command_lines().count(method) > 0 || hunk_modes().count(method) > 0;
}

Result<std::string, std::string> build_hunk_patch(const json::Value& hunk) {
    const json::Value* path = hunk.is_object() ? hunk.find("file_path") : nullptr;
    if (!path || !path->is_string() || path->as_string().empty()) return fail(std::string("Hunk requires file_path"));
    const json::Value* lines = hunk.find("lines");
    if (!lines || !lines->is_array()) return fail(std::string("Hunk requires lines"));
    const std::string& p = path->as_string();
    std::string out = "diff --git a/" + p + " b/" + p + "\n--- a/" + p + "\n+++ b/" + p + "\n";
    for (const json::Value& line : lines->as_array()) {
        if (!line.is_object()) {
            out += " \n";
            continue;
        }
        const json::Value* type = line.find("line_type");
        const std::string kind = type && type->is_string() ? type->as_string() : std::string();
        out += kind == "added" ? "+" : kind == "removed" ? "-" : kind == "header" ? "" : " ";
        const json::Value* content = line.find("content");
        if (content && content->is_string()) out += content->as_string();
        out += '\n';
    }
    return out;
}

Result<std::string, std::string> translate_git_command_line(std::string_view method, json::Object& payload) {
    if (auto mode = hunk_modes().find(method); mode != hunk_modes().end()) {
        auto hunk = take(payload, "hunk");
        if (!hunk) return fail(std::string("Hunk payload is required"));
        const json::Value* raw = hunk->is_object() ? hunk->find("rawPatch") : nullptr;
        if (raw && raw->is_string() && !raw->as_string().empty()) {
            payload.insert("patch", raw->as_string());
            payload.insert("unidiffZero", true);
        } else {
            auto patch = build_hunk_patch(*hunk);
            if (!patch) return fail(patch.error());
            payload.insert("patch", std::move(*patch));
        }
        payload.insert("mode", mode->second);
        return std::string("git.apply");
    }
    auto built = command_lines().at(method)(payload);
    if (!built) return fail(built.error());
    json::Array arguments;
    for (std::string& argument : *built) arguments.emplace_back(std::move(argument));
    payload.insert("arguments", json::Value(std::move(arguments)));
    return std::string("git.command");
}

}  // namespace ombly::desktop
