#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codec/codec.h"
#include "diagnostics/event_codec.h"
#include "document/lifecycle.h"
#include "git/execution_options_codec.h"
#include "json/reader.h"
#include "process/termination_settings.h"
#include "remote/wire/file_metadata.h"
#include "remote/wire/host_events_codec.h"
#include "wire/agent_enums.h"
#include "wire/build_enums.h"
#include "wire/conditions.h"
#include "wire/declared_key_sets.h"
#include "wire/git_request_enums.h"
#include "wire/log_enums.h"
#include "wire/plugin_ui_enums.h"
#include "wire/process_enums.h"
#include "wire/remote_host_enums.h"
#include "wire/run_debug_enums.h"
#include "wire/settings_enums.h"

namespace ombly {
namespace {

json::Value parsed(std::string_view text) {
    auto value = json::parse(text, json::ReadOptions{});
    EXPECT_TRUE(value.ok()) << text;
    return value ? *value : json::Value();
}

// Decodes `token` as E; answers "" when it is accepted, else the failure text.
template <typename E>
std::string read_token(std::string_view token) {
    auto decoded = codec::decode<E>(json::Value(token));
    if (!decoded) return decoded.error().description;
    return std::string(codec::token_of(*decoded)) == token ? "" : "read as another token";
}

struct TokenCase {
    std::string_view label;
    std::function<std::string(std::string_view)> read;
    std::string_view token;
    std::string_view failure;  // empty: accepted
};

template <typename E>
std::function<std::string(std::string_view)> reader() {
    return [](std::string_view token) { return read_token<E>(token); };
}

TEST(TokenTables, AcceptExactlyTheirOwnTokens) {
    const TokenCase cases[] = {
        {"run kind", reader<RunExecutionKind>(), "group", ""},
        {"build kind", reader<ExecutionKind>(), "group",
         "unknown variant `group`, expected one of `application`, `service`, `task`"},
        {"runtime launch", reader<RuntimeLaunchKind>(), "runSelected",
         "unknown variant `runSelected`, expected `runSelectedRuntime`"},
        {"cancel reason", reader<CancelReason>(), "timedout", "unknown variant `timedout`, expected `cancelled` or `timedOut`"},
        {"debug command", reader<ExecutionCommand>(), "stepInto",
         "unknown variant `stepInto`, expected one of `continue`, `pause`, `next`, `stepIn`, `stepOut`, `stepBack`, "
         "`goto`, `restart`, `terminate`"},
        {"agent tasks keep", reader<AgentTaskChoice>(), "keep", ""},
        {"background keep", reader<BackgroundResourceChoice>(), "keep", ""},
        {"terminal keep", reader<TerminalQuitChoice>(), "keep",
         "unknown variant `keep`, expected `confirmEach` or `terminate`"},
        {"exit keep", reader<ExitChoice>(), "keep", "unknown variant `keep`, expected `ask` or `terminate`"},
        {"agent ask", reader<AgentTaskChoice>(), "ask",
         "unknown variant `ask`, expected one of `confirmEach`, `keep`, `terminate`"},
        {"settle", reader<SettleAction>(), "confirmStop", ""},
        {"submodules", reader<git::SubmoduleFetchMode>(), "on-demand",
         "unknown variant `on-demand`, expected one of `inherit`, `no`, `onDemand`, `yes`"},
        {"history order", reader<HistoryOrder>(), "topo", ""},
        {"patch target", reader<PatchTarget>(), "indexAndWorktree", ""},
        {"hook event", reader<HookEvent>(), "turn_end",
         "unknown variant `turn_end`, expected one of `turn-end`, `after-tool`, `before-tool`, `prompt`, "
         "`session-start`"},
        {"hook event kebab", reader<HookEvent>(), "session-start", ""},
        {"skills", reader<skills::Action>(), "setenabled",
         "unknown variant `setenabled`, expected one of `list`, `directories`, `read`, `create`, `import`, "
         "`setEnabled`"},
        {"hooks", reader<hooks::Action>(), "sync", ""},
        {"limit field", reader<TokenLimitField>(), "max_tokens", ""},
        {"log level", reader<diagnostics::LogLevel>(), "WARNING",
         "unknown variant `WARNING`, expected one of `DEBUG`, `INFO`, `WARN`, `ERROR`"},
        {"log level case", reader<diagnostics::LogLevel>(), "warn",
         "unknown variant `warn`, expected one of `DEBUG`, `INFO`, `WARN`, `ERROR`"},
        {"role", reader<EngineLogRole>(), "languageServer",
         "unknown variant `languageServer`, expected one of `language_server`, `vcs`, `build`, `toolchain`, "
         "`backend`"},
        {"records format", reader<diagnostics::LogRecordsFormat>(), "text",
         "unknown variant `text`, expected `json` or `markdown`"},
        {"filter term", reader<diagnostics::filter::FilterTermKind>(), "levelAtLeast",
         "unknown variant `levelAtLeast`, expected one of `level_at_least`, `level`, `op`, `event`, `channel`, "
         "`regex`, `field`, `text`"},
        {"placement", reader<ToolWindowPlacement>(), "top",
         "unknown variant `top`, expected one of `left`, `bottom`, `right`"},
        {"segmented control", reader<ControlKind>(), "segmented", ""},
        {"segmented field", reader<FieldPresentation>(), "segmented", ""},
        {"menu control", reader<ControlKind>(), "menu",
         "unknown variant `menu`, expected one of `input`, `search`, `editor`, `select`, `segmented`, `checkbox`, "
         "`stepper`"},
        {"menu command", reader<CommandPlacement>(), "menu", ""},
        {"signature", reader<SignatureRequirement>(), "none", ""},
        {"proxy", reader<ProxyType>(), "socks", "unknown variant `socks`, expected `http` or `socks5`"},
        {"line edit", reader<LineEditOperation>(), "copyLineUp", ""},
        {"os", reader<HostOs>(), "darwin", "unknown variant `darwin`, expected `linux` or `macos`"},
        {"file kind", reader<FileKind>(), "symlink", ""},
        {"change", reader<FileChangeKind>(), "renamed",
         "unknown variant `renamed`, expected one of `created`, `modified`, `deleted`"},
        {"environment", reader<LoginEnvironmentSource>(), "interactiveLoginShell", ""},
        {"feature", reader<HostFeature>(), "persistence", ""},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(c.read(c.token), c.failure) << c.label;
}

TEST(TokenTables, AnUnknownElementFailsTheWholeList) {
    auto features = codec::decode<std::vector<HostFeature>>(parsed(R"(["walk","teleport"])"));
    ASSERT_FALSE(features.ok());
    EXPECT_EQ(features.error().description.substr(0, 27), "unknown variant `teleport`,");
    auto requests = codec::decode<std::vector<DebugRequestKind>>(parsed(R"(["launch","atach"])"));
    ASSERT_FALSE(requests.ok());
    EXPECT_EQ(requests.error().description, "unknown variant `atach`, expected `launch` or `attach`");
}

TEST(KeySets, RecordsWithACodecTableTakeTheirKeySetFromIt) {
    struct Case {
        KeySet set;
        std::string_view record;
        std::vector<std::string_view> keys;
        bool strict;
    };
    const Case cases[] = {
        {key_set_of<Condition>(), "Condition", {"field", "equals", "notEquals", "oneOf"}, true},
        {key_set_of<TerminationSettings>(),
         "TerminationSettings",
         {"terminalOnQuit", "confirmTerminalTabClose", "agentTasks", "backgroundResources", "runServicesOnExit",
          "rememberedChoices", "startupSweep", "gracefulStopSeconds"},
         false},
        {key_set_of<git::GitFetchOptions>(), "GitFetchOptions", {"remote", "prune", "submodules", "tags"}, true},
        {key_set_of<document::EditedEvent>(),
         "DocumentLifecycleEvent::Edited",
         {"revision", "matchesSavedContent"},
         false},
        {key_set_of<remote::FileMetadata>(),
         "FileMetadata",
         {"kind", "size", "modifiedMs", "readonly", "mode", "symlinkTarget", "symlinkTargetKind", "symlinkTargetMode"},
         false},
        {key_set_of<remote::FileChange>(), "FileChange", {"path", "kind"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.set.record, c.record);
        EXPECT_EQ(std::vector<std::string_view>(c.set.keys.begin(), c.set.keys.end()), c.keys) << c.record;
        EXPECT_EQ(c.set.rejects_unknown, c.strict) << c.record;
        EXPECT_EQ(key_sets::find(c.record), nullptr) << c.record << " is declared beside its table";
    }
}

TEST(KeySets, RefuseOrSkipUnknownKeysAndRefuseRepeats) {
    const KeySet& predicate = *key_sets::find("Predicate");
    auto refused = check_keys(parsed(R"({"pointer":"/a","notEquals":1})").as_object(), predicate);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().description, "unknown field `notEquals`, expected one of `pointer`, `equals`, `exists`");
    EXPECT_TRUE(check_keys(parsed(R"({"field":"f","notEquals":1})").as_object(), key_set_of<Condition>()).ok());

    auto map = check_keys(parsed(R"({"projects":[],"targets":[]})").as_object(), *key_sets::find("ModelMap"));
    ASSERT_FALSE(map.ok());
    EXPECT_EQ(map.error().description, "unknown field `targets`, expected `projects` or `optionValues`");

    auto kind = check_keys(parsed(R"({"path":"src","Kind":"source"})").as_object(), *key_sets::find("ContentRootRule"));
    ASSERT_FALSE(kind.ok());
    EXPECT_EQ(kind.error().description.substr(0, 21), "unknown field `Kind`,");

    const KeySet& node = *key_sets::find("DependencyNode");
    EXPECT_TRUE(check_keys(parsed(R"({"name":"a","classifier":"x"})").as_object(), node).ok());
    json::Object repeated;
    repeated.append_new("name", json::Value("a"));
    repeated.append_new("name", json::Value("b"));
    auto twice = check_keys(repeated, node);
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error().description, "duplicate field `name`");

    auto paths = check_keys(parsed(R"({"paths":[],"force":true})").as_object(),
                            *key_sets::find("FileOperationArguments::Add"));
    ASSERT_FALSE(paths.ok());
    EXPECT_EQ(paths.error().description, "unknown field `force`, expected `paths`");
}

}  // namespace
}  // namespace ombly
