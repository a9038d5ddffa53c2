#include "host/platform_command_table.h"

#include <functional>
#include <optional>
#include <unordered_map>

#include "base/text/trim.h"
#include "host/platform_git_command_lines.h"

namespace ombly::desktop {

namespace {

using Payload = json::Object;
using Failure = std::string;
using Step = Result<Ok, Failure>;

}  // namespace

bool is_blank_string(const json::Value& value) {
    return value.is_string() && text::trim_unicode_white_space(value.as_string()).empty();
}

namespace {

bool non_blank_string(const json::Value* value) { return value && value->is_string() && !is_blank_string(*value); }

Failure missing_argument(std::string_view key) { return "Windows platform command requires " + std::string(key); }

std::optional<json::Value> take(Payload& payload, std::string_view key) {
    json::Value* found = payload.find(key);
    if (!found) return std::nullopt;
    json::Value value = std::move(*found);
    payload.erase(key);
    return value;
}

Result<std::string, Failure> require_string_argument(Payload& payload, std::string_view key) {
    auto value = take(payload, key);
    if (!value || !non_blank_string(&*value)) return fail(missing_argument(key));
    return std::move(value->as_string());
}

void rename_argument(Payload& payload, std::string_view from, std::string to) {
    if (auto value = take(payload, from)) payload.insert(std::move(to), std::move(*value));
}

void file_path_to_paths(Payload& payload) {
    if (auto value = take(payload, "filePath")) payload.insert("paths", json::Value(json::Array{std::move(*value)}));
}

std::string full_branch_reference(const std::string& name) {
    return name.rfind("refs/heads/", 0) == 0 ? name : "refs/heads/" + name;
}

Step normalize_reference_argument(Payload& payload, std::string_view key, bool qualified) {
    if (payload.contains("gitReference")) {
        payload.erase(key);
        payload.erase("reference");
        return Ok{};
    }
    if (const json::Value* reference = payload.find("reference")) {
        if (!non_blank_string(reference)) return fail(missing_argument("reference"));
        if (key != "reference") payload.erase(key);
        return Ok{};
    }
    auto name = require_string_argument(payload, key);
    if (!name) return fail(key == "reference" ? missing_argument("reference") : name.error());
    payload.insert("reference", qualified ? full_branch_reference(*name) : *name);
    return Ok{};
}

std::string reference_kind(const std::string& reference) {
    if (reference.rfind("refs/remotes/", 0) == 0) return "remote";
    if (reference.rfind("refs/tags/", 0) == 0) return "tag";
    return "local";
}

json::Value stash_reference_argument(Payload& payload) {
    std::uint64_t index = 0;
    if (auto value = take(payload, "stashIndex"); value && value->kind() == json::Kind::Uint) index = value->as_uint();
    if (auto oid = take(payload, "stashOid")) return std::move(*oid);
    return json::Value("stash@{" + std::to_string(index) + "}");
}

json::Value default_pathspecs() { return json::Value(json::Array{json::Value(".")}); }

Step checkout_rule(Payload& payload, const char* operation) {
    const bool had_git_reference = payload.contains("gitReference");
    if (auto done = normalize_reference_argument(payload, "branchName", true); !done) return done;
    payload.insert("operation", operation);
    if (!had_git_reference && !payload.contains("referenceKind")) {
        const json::Value* reference = payload.find("reference");
        payload.insert("referenceKind", reference_kind(reference && reference->is_string() ? reference->as_string() : ""));
    }
    return Ok{};
}

Step create_branch_rule(Payload& payload) {
    rename_argument(payload, "branchName", "name");
    const bool git_reference = payload.contains("gitReference");
    auto from = take(payload, "fromBranch");
    if (!git_reference && !payload.contains("reference") && from)
        payload.insert("reference", non_blank_string(&*from) ? full_branch_reference(from->as_string()) : "HEAD");
    payload.insert("operation", "createBranch");
    if (!git_reference && !payload.contains("reference")) payload.insert("reference", "HEAD");
    return Ok{};
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Splits by the Windows path rules: a drive prefix and a root have no parent; the last
// component is what follows the last separator once trailing separators are dropped.
Step clone_rule(Payload& payload) {
    auto url = require_string_argument(payload, "repositoryUrl");
    if (!url) return fail(url.error());
    auto destination = require_string_argument(payload, "destinationPath");
    if (!destination) return fail(destination.error());
    std::string path = *destination;
    std::size_t prefix = 0;
    if (path.size() >= 2 && path[1] == ':') prefix = 2;
    std::size_t end = path.size();
    while (end > prefix && is_separator(path[end - 1])) --end;
    if (end <= prefix) return fail(std::string("Clone destination requires a parent directory"));
    std::size_t start = end;
    while (start > prefix && !is_separator(path[start - 1])) --start;
    const std::string name = path.substr(start, end - start);
    if (name == "..") return fail(std::string("Clone destination requires a directory name"));
    std::size_t parent_end = start;
    while (parent_end > prefix + 1 && is_separator(path[parent_end - 1])) --parent_end;
    std::string parent = path.substr(0, parent_end);
    if (start == prefix) parent = path.substr(0, prefix);  // "C:demo" or "demo"
    payload.insert("root", parent);
    payload.insert("operation", "clone");
    payload.insert("remote", *url);
    payload.insert("destination", name);
    return Ok{};
}

void file_pathspecs_rule(Payload& payload) {
    if (auto paths = take(payload, "filePaths")) {
        payload.erase("filePath");
        payload.insert("pathspecs", std::move(*paths));
    } else if (auto path = take(payload, "filePath")) {
        payload.insert("pathspecs", json::Value(json::Array{std::move(*path)}));
    } else {
        payload.insert("pathspecs", default_pathspecs());
    }
}

Step reference_range_rule(Payload& payload) {
    if (payload.contains("gitReference")) {
        payload.erase("baseRef");
        payload.erase("targetRef");
        payload.erase("reference");
        return Ok{};
    }
    auto target = require_string_argument(payload, "targetRef");
    if (!target) return fail(target.error());
    auto base = take(payload, "baseRef");
    if (!base) return fail(missing_argument("baseRef"));
    if (base->is_null()) {
        payload.insert("reference", *target);
        payload.insert("emptyTreeBase", true);
    } else if (non_blank_string(&*base)) {
        payload.insert("reference", base->as_string() + ".." + *target);
    } else {
        return fail(missing_argument("baseRef"));
    }
    return Ok{};
}

Step worktree_reference_rule(Payload& payload) {
    auto reference = take(payload, "reference");
    if (!reference) {
        auto branch = require_string_argument(payload, "branchName");
        if (!branch) return fail(branch.error());
        payload.insert("reference", full_branch_reference(*branch));
    } else if (non_blank_string(&*reference)) {
        payload.insert("reference", std::move(*reference));
    } else {
        return fail(missing_argument("reference"));
    }
    return Ok{};
}

struct Rule {
    const char* command;
    std::function<Step(Payload&)> apply;
};

Step none(Payload&) { return Ok{}; }

// A git.write row: its own changes, then `operation`.
Rule write(const char* operation, std::function<Step(Payload&)> changes = none) {
    return {"git.write", [operation, changes](Payload& payload) -> Step {
                if (auto done = changes(payload); !done) return done;
                payload.insert("operation", operation);
                return Ok{};
            }};
}

Step paths(Payload& payload) {
    file_path_to_paths(payload);
    return Ok{};
}

Step qualified_branch(Payload& payload) { return normalize_reference_argument(payload, "branchName", true); }

Step stash(Payload& payload) {
    payload.insert("reference", stash_reference_argument(payload));
    return Ok{};
}

Rule diff(std::function<Step(Payload&)> changes) { return {"git.diff", std::move(changes)}; }

const std::unordered_map<std::string_view, Rule>& rules() {
    static const std::unordered_map<std::string_view, Rule> table = {
        {"git_status", {"git.status", none}},
        {"git_log", {"git.history", none}},
        {"git_branches", {"git.history", none}},
        {"git_history_page", {"git.historyPage", none}},
        {"git_history_cursor_close", {"git.historyCursorClose", none}},
        {"git_references", {"git.references", none}},
        {"git_get_stashes", {"git.stashes", none}},
        {"git_init", {"git.initialize", none}},
        {"git_operation_state", {"git.operationState", none}},
        {"git_conflict_markers", {"git.conflictMarkers", none}},
        {"git_blame_file", {"git.blame", [](Payload& p) -> Step {
                                 rename_argument(p, "filePath", "path");
                                 p.erase("content");
                                 return Ok{};
                             }}},
        {"git_discover_repo", {"git.repositoryRoot", [](Payload& p) -> Step {
                                   rename_argument(p, "path", "root");
                                   return Ok{};
                               }}},
        {"git_discover_workspace_repos", {"workspace.repositories", [](Payload& p) -> Step {
                                              rename_argument(p, "workspacePath", "root");
                                              return Ok{};
                                          }}},
        {"git_checkout_preflight", {"git.checkoutPreflight", qualified_branch}},
        {"git_integration_preflight", {"git.integrationPreflight", qualified_branch}},
        {"git_add", write("stage", paths)},
        {"git_reset", write("unstage", paths)},
        {"git_discard_file_changes", write("discard", paths)},
        {"git_add_all", write("stageAll")},
        {"git_discard_all_changes", write("discardAll")},
        {"git_commit", write("commit")},
        {"git_pull", write("pull")},
        {"git_push", write("push")},
        {"git_fetch", write("fetch")},
        {"git_merge", write("merge", qualified_branch)},
        {"git_rebase", write("rebase", qualified_branch)},
        {"git_checkout", {"git.write", [](Payload& p) { return checkout_rule(p, "checkout"); }}},
        {"git_checkout_and_rebase", {"git.write", [](Payload& p) { return checkout_rule(p, "checkoutAndRebase"); }}},
        {"git_checkout_tag", write("checkoutRevision", [](Payload& p) -> Step {
                                        rename_argument(p, "name", "revision");
                                        return Ok{};
                                    })},
        {"git_create_branch", {"git.write", create_branch_rule}},
        {"git_delete_branch", write("deleteBranch", [](Payload& p) -> Step {
                                         auto name = require_string_argument(p, "branchName");
                                         if (!name) return fail(name.error());
                                         p.insert("reference", full_branch_reference(*name));
                                         return Ok{};
                                     })},
        {"git_create_stash", write("stashPush", [](Payload& p) -> Step {
                                        rename_argument(p, "files", "paths");
                                        return Ok{};
                                    })},
        {"git_apply_stash", write("stashApply", stash)},
        {"git_pop_stash", write("stashPop", stash)},
        {"git_drop_stash", write("stashDrop", stash)},
        {"git_operation_continue", write("operationContinue")},
        {"git_operation_abort", write("operationAbort")},
        {"git_operation_skip", write("operationSkip")},
        {"git_remove_worktree", write("removeWorktree", [](Payload& p) -> Step {
                                           auto path = require_string_argument(p, "path");
                                           if (!path) return fail(path.error());
                                           p.insert("destination", *path);
                                           return Ok{};
                                       })},
        {"git_clone", {"git.write", clone_rule}},
        {"git_diff_file", diff([](Payload& p) -> Step {
             file_pathspecs_rule(p);
             return Ok{};
         })},
        {"git_status_diff_stats", diff([](Payload& p) -> Step {
             file_pathspecs_rule(p);
             return Ok{};
         })},
        {"git_commit_diff", diff([](Payload& p) -> Step {
             rename_argument(p, "commitHash", "commit");
             p.insert("pathspecs", default_pathspecs());
             return Ok{};
         })},
        {"git_stash_diff", diff([](Payload& p) -> Step {
             p.insert("stashReference", stash_reference_argument(p));
             p.insert("pathspecs", default_pathspecs());
             return Ok{};
         })},
        {"git_ref_diff", diff([](Payload& p) -> Step {
             if (auto done = reference_range_rule(p); !done) return done;
             p.insert("pathspecs", default_pathspecs());
             return Ok{};
         })},
        {"git_working_tree_ref_diff", diff([](Payload& p) -> Step {
             if (auto done = normalize_reference_argument(p, "reference", false); !done) return done;
             p.insert("pathspecs", default_pathspecs());
             p.insert("untracked", true);
             return Ok{};
         })},
        {"git_reference_worktree_diff", diff([](Payload& p) -> Step {
             if (auto done = worktree_reference_rule(p); !done) return done;
             p.insert("pathspecs", default_pathspecs());
             p.insert("untracked", true);
             return Ok{};
         })},
    };
    return table;
}

}  // namespace

Result<CoreCommandRequest, std::string> translate_platform_command(std::string_view method, const json::Value& args) {
    Payload payload = args.is_object() ? args.as_object() : Payload{};
    rename_argument(payload, "repoPath", "root");
    if (method.rfind("git_", 0) == 0 || method.rfind("git.", 0) == 0) payload.erase("operationId");
    if (is_git_command_line_method(method)) {
        auto command = translate_git_command_line(method, payload);
        if (!command) return fail(command.error());
        return CoreCommandRequest{std::move(*command), std::move(payload)};
    }
    auto rule = rules().find(method);
    if (rule != rules().end()) {
        if (auto done = rule->second.apply(payload); !done) return fail(done.error());
        return CoreCommandRequest{rule->second.command, std::move(payload)};
    }
    if (method.find('.') != std::string_view::npos) return CoreCommandRequest{std::string(method), std::move(payload)};
    return fail("Windows platform command is not implemented: " + std::string(method));
}

}  // namespace ombly::desktop
