#include "host/platform_call_plan.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>

#include "base/text/ascii_case.h"
#include "base/text/trim.h"
#include "json/writer.h"
#include "shell/core_client.h"

namespace ombly::desktop {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

template <std::size_t N>
bool one_of(std::string_view text, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), text) != names.end();
}

constexpr std::array<std::string_view, 4> kHistoryRewrites = {"undoCommit", "deleteCommit", "squashCommits",
                                                              "editCommitMessage"};
constexpr std::array<std::string_view, 12> kLongRunningCommands = {
    "git.write",           "git.apply",          "git.commit",          "git.patchApply",
    "git.initialize",      "git.rebaseStart",    "git.rebaseControl",   "git.configureIdentity",
    "git.executionConfigure", "git.workspaceCommitStep", "git.prepareCommitSelection",
    "git.reconcileDeletedSelection"};
constexpr std::array<std::string_view, 5> kLongRunningMethods = {"git.command", "git_remove_remote", "git_add_remote",
                                                                 "git_create_tag", "git_delete_tag"};
constexpr std::array<std::string_view, 3> kUnrelayed = {"git.authRespond", "git.changelists",
                                                        "git.consolePresentation"};

bool is_string_in(const json::Value* value, auto names) {
    return value && value->is_string() && one_of(value->as_string(), names);
}

PlatformCallFlags flags_for(std::string_view method, const json::Value& args, const std::string& command) {
    PlatformCallFlags flags;
    const json::Value* expected = args.find("expectedState");
    flags.history_rewrite = method == "git.write" && expected && expected->is_object() &&
                            is_string_in(args.find("operation"), kHistoryRewrites);
    const json::Value* auto_stash = args.find("autoStash");
    flags.auto_stash_pull = method == "git_pull" && auto_stash && auto_stash->is_bool() && auto_stash->as_bool();
    flags.long_running = one_of(command, kLongRunningCommands) || one_of(method, kLongRunningMethods);
    flags.relay_git_events = starts_with(command, "git.") && !one_of(command, kUnrelayed);
    return flags;
}

}  // namespace

std::string platform_operation_id(const json::Value& args) {
    if (const json::Value* id = args.find("operationId"); id && id->is_string() && !id->as_string().empty())
        return id->as_string();
    static std::atomic<std::uint64_t> counter{1};
    return "windows-" + std::to_string(counter.fetch_add(1));
}

Result<PlatformCallPlan, std::string> plan_platform_call(std::string_view method, const json::Value& args,
                                                         const std::optional<json::Value>& git_execution,
                                                         bool has_git_channel) {
    PlatformCallPlan plan;
    plan.operation_id = platform_operation_id(args);
    auto translated = translate_platform_command(method, args);
    if (!translated) return fail(translated.error());
    plan.request = std::move(*translated);
    const std::string& command = plan.request.command;
    plan.flags = flags_for(method, args, command);

    // An authentication answer never runs interactive, whatever the UI sent.
    json::Value policy = command == "git.authRespond" || !git_execution ? json::Value(json::Object{}) : *git_execution;
    if (json::Object* object = policy.if_object())
        object->insert("interactive", plan.flags.long_running && has_git_channel);

    CoreCallOptions options;
    options.id = plan.operation_id;
    options.operation_id = plan.operation_id;
    options.git_execution = std::move(policy);
    if (command != "agent.install" && command != "agent.installCli")
        options.timeout_milliseconds = plan.flags.long_running ? 900000 : 30000;
    auto text = json::write(codec::encode(CoreEnvelope::of(command, json::Value(plan.request.payload), options)));
    if (!text) return fail(text.error().description);
    plan.envelope = std::move(*text);
    return plan;
}

std::string_view platform_log_level(std::string_view core_command) {
    const std::string lower = text::to_ascii_lower(core_command);
    constexpr std::array<std::string_view, 11> kNotable = {"start",  "stop", "build", "execute", "import",  "commit",
                                                           "pull",   "push", "fetch", "install", "activate"};
    for (std::string_view word : kNotable)
        if (lower.find(word) != std::string::npos) return "info";
    return "debug";
}

namespace {

const json::Value* member(const json::Value* object, std::string_view key) {
    return object && object->is_object() ? object->find(key) : nullptr;
}

json::Value copy_or_null(const json::Value* value) { return value ? *value : json::Value(); }

std::optional<std::string> trimmed_text(const json::Value* value) {
    if (!value || !value->is_string()) return std::nullopt;
    std::string text(ombly::text::trim_unicode_white_space(value->as_string()));
    if (text.empty()) return std::nullopt;
    return text;
}

std::string with_details(std::string message, const json::Value* details) {
    if (auto text = trimmed_text(details)) return message + ": " + *text;
    return message;
}

bool is_ok(const json::Value& reply) {
    const json::Value* ok = member(&reply, "ok");
    return ok && ok->is_bool() && ok->as_bool();
}

// An integer exit code other than 0; values beyond a signed 64-bit integer count as 0.
bool failed_exit_code(const json::Value* code) {
    if (!code) return false;
    if (code->kind() == json::Kind::Uint) return code->as_uint() != 0 && code->as_uint() <= INT64_MAX;
    if (code->kind() == json::Kind::Int) return code->as_int() != 0;
    return false;
}

Result<json::Value, std::string> interpret_success(const PlatformCallFlags& flags, json::Value data) {
    if (flags.history_rewrite) return data;
    if (const json::Value* error = member(&data, "operationError")) {
        std::string message = trimmed_text(member(error, "message")).value_or("Git operation failed");
        return fail(with_details(std::move(message), member(error, "details")));
    }
    if (const json::Value* restore = member(&data, "stashRestore")) {
        if (flags.auto_stash_pull) return data;
        std::string joined;
        if (const json::Value* paths = member(restore, "conflictedPaths"); paths && paths->is_array())
            for (const json::Value& path : paths->as_array())
                if (path.is_string()) joined += (joined.empty() ? "" : ", ") + path.as_string();
        if (joined.empty()) return fail(std::string("Git stash restore has conflicts"));
        return fail("Git stash restore has conflicts: " + joined);
    }
    if (failed_exit_code(member(&data, "exitCode")))
        return fail(trimmed_text(member(&data, "output")).value_or("Git operation failed"));
    return data;
}

}  // namespace

Result<json::Value, std::string> interpret_platform_reply(std::string_view method, const PlatformCallFlags& flags,
                                                          const json::Value& reply) {
    const bool ok = is_ok(reply);
    const json::Value* ok_value = member(&reply, "ok");
    if (method == "lsp.applyTextEdits" && ok_value && ok_value->is_bool() && !ok_value->as_bool()) {
        json::Object result;
        result.append_new("editError", copy_or_null(member(&reply, "error")));
        return json::Value(std::move(result));
    }
    if (method == "ideHost.control" && ok) return copy_or_null(member(&reply, "data"));
    if (!ok) {
        const json::Value* error = member(&reply, "error");
        if (flags.history_rewrite) {
            json::Object result;
            result.append_new("exitCode", -1);
            result.append_new("operationError", copy_or_null(error));
            result.append_new("warnings", json::Value(json::Array{}));
            return json::Value(std::move(result));
        }
        const json::Value* message = member(error, "message");
        std::string text = message && message->is_string() ? message->as_string() : "Shared core operation failed";
        return fail(with_details(std::move(text), member(error, "details")));
    }
    return interpret_success(flags, copy_or_null(member(&reply, "data")));
}

}  // namespace ombly::desktop
