#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "codec/codec.h"
#include "diagnostics/event_codec.h"
#include "git/execution_options_codec.h"
#include "json/reader.h"
#include "json/writer.h"
#include "wire/build_argument.h"
#include "wire/conditional_value.h"
#include "wire/debug_variable.h"
#include "wire/editor_action_registration.h"
#include "wire/git_commit_summary.h"
#include "wire/github_pull_request_file.h"
#include "wire/native_ui_node.h"
#include "wire/public_model.h"
#include "wire/shortcut.h"
#include "wire/workspace_file_node.h"

namespace ombly {
namespace {

std::string compact(const json::Value& value) {
    auto written = json::write(value);
    EXPECT_TRUE(written.ok());
    return written ? *written : std::string();
}

json::Value parsed(std::string_view text) {
    auto value = json::parse(text, json::ReadOptions{});
    EXPECT_TRUE(value.ok()) << text;
    return value ? *value : json::Value();
}

template <typename T>
std::string failure_of(std::string_view text) {
    auto decoded = codec::decode<T>(parsed(text));
    EXPECT_FALSE(decoded.ok()) << text;
    return decoded ? std::string() : decoded.error().description;
}

TEST(ConditionalValues, PlainEntriesAreStringsAndConditionalOnesObjects) {
    Condition chosen{"language", json::Value("java"), std::nullopt, std::nullopt};
    Condition several{"build", std::nullopt, json::Value(false), std::vector<json::Value>{json::Value(1), json::Value("x")}};
    const std::vector<ConditionalValue> values = {
        std::string("--quiet"),
        ConditionalValueConditional{"--java", Conditions{chosen}},
        ConditionalValueConditional{"--many", Conditions{std::vector<Condition>{chosen, several}}},
    };
    EXPECT_EQ(compact(encode_conditional_values(values)),
              R"(["--quiet",{"value":"--java","when":{"field":"language","equals":"java"}},)"
              R"({"value":"--many","when":[{"field":"language","equals":"java"},)"
              R"({"field":"build","notEquals":false,"oneOf":[1,"x"]}]}])");
}

TEST(ConditionalValues, DecodeBothFormsAndNameTheUnionWhenNoneFits) {
    auto decoded = codec::decode<std::vector<ConditionalValue>>(
        parsed(R"(["a",{"value":"b","when":[{"field":"f","oneOf":["x"]}]}])"));
    ASSERT_TRUE(decoded.ok());
    ASSERT_EQ(decoded->size(), 2u);
    EXPECT_EQ(std::get<std::string>((*decoded)[0]), "a");
    const auto& conditional = std::get<ConditionalValueConditional>((*decoded)[1]);
    EXPECT_EQ(std::get<std::vector<Condition>>(conditional.when).at(0).field, "f");

    EXPECT_EQ(failure_of<ConditionalValue>("7"), "data did not match any variant of untagged enum ConditionalValue");
    // A condition refuses keys it does not declare, so the object fits no form.
    EXPECT_EQ(failure_of<ConditionalValue>(R"({"value":"b","when":{"field":"f","other":1}})"),
              "data did not match any variant of untagged enum ConditionalValue");
}

TEST(BuildArguments, OneConditionIsATokenAndAListStaysAnArray) {
    const std::vector<BuildArgument> arguments = {
        std::string("clean"),
        BuildArgumentConditional{"-pl", BuildArgumentCondition::ProjectSelected},
        BuildArgumentConditional{"-Dtest", std::vector<BuildArgumentCondition>{BuildArgumentCondition::CaseSelected}},
        BuildArgumentConditional{"-x", std::vector<BuildArgumentCondition>{BuildArgumentCondition::NoSuiteSelected,
                                                                           BuildArgumentCondition::NoCaseSelected}},
    };
    const std::string text = compact(encode_build_arguments(arguments));
    EXPECT_EQ(text, R"(["clean",{"value":"-pl","when":"projectSelected"},{"value":"-Dtest","when":["caseSelected"]},)"
                    R"({"value":"-x","when":["noSuiteSelected","noCaseSelected"]}])");
    auto again = codec::decode<std::vector<BuildArgument>>(parsed(text));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, arguments);
}

TEST(StructuredLogEvents, OperationIsLeftOutAndFieldsAreSorted) {
    diagnostics::StructuredLogEvent event{"2026-01-02T03:04:05Z", diagnostics::LogLevel::Warn,
                                          std::numeric_limits<std::uint64_t>::max(), "git.fetch", std::nullopt,
                                          "Slow \"fetch\"", {}};
    EXPECT_EQ(compact(codec::encode(event)),
              R"({"ts":"2026-01-02T03:04:05Z","level":"WARN","seq":18446744073709551615,"event":"git.fetch",)"
              R"("msg":"Slow \"fetch\"","fields":{}})");
    event.op = "op-1";
    event.fields = {{"zeta", json::Value("1")}, {"Alpha", json::Value(2)}, {"alpha", json::Value()}};
    EXPECT_EQ(compact(codec::encode(event)),
              R"({"ts":"2026-01-02T03:04:05Z","level":"WARN","seq":18446744073709551615,"event":"git.fetch",)"
              R"("op":"op-1","msg":"Slow \"fetch\"","fields":{"Alpha":2,"alpha":null,"zeta":"1"}})");
    EXPECT_EQ(failure_of<diagnostics::StructuredLogEvent>(R"({"ts":"t","level":"WARNING","seq":1,"event":"e","msg":"m"})"),
              "unknown variant `WARNING`, expected one of `DEBUG`, `INFO`, `WARN`, `ERROR`");
}

TEST(GitFetchOptionsWire, AbsentRemoteIsWrittenAsNull) {
    git::GitFetchOptions options;
    options.prune = false;
    options.submodules = git::SubmoduleFetchMode::OnDemand;
    options.tags = git::TagFetchMode::Prune;
    EXPECT_EQ(compact(codec::encode(options)), R"({"remote":null,"prune":false,"submodules":"onDemand","tags":"prune"})");
    options.remote = "origin";
    EXPECT_EQ(compact(codec::encode(options)),
              R"({"remote":"origin","prune":false,"submodules":"onDemand","tags":"prune"})");
    EXPECT_EQ(failure_of<git::GitFetchOptions>(R"({"depth":1})"),
              "unknown field `depth`, expected one of `remote`, `prune`, `submodules`, `tags`");
    EXPECT_EQ(failure_of<git::GitFetchOptions>(R"({"submodules":"on-demand"})"),
              "unknown variant `on-demand`, expected one of `inherit`, `no`, `onDemand`, `yes`");
}

TEST(DebugVariables, AbsentTypeAndExpressionAreNull) {
    DebugVariable variable{"count", "-3", std::nullopt, std::nullopt, 0, -1, 2};
    EXPECT_EQ(compact(codec::encode(variable)),
              R"({"name":"count","value":"-3","type":null,"evaluateName":null,"variablesReference":0,)"
              R"("namedVariables":-1,"indexedVariables":2})");
}

TEST(Shortcuts, ModifiersAreAlwaysWrittenAndUnknownKeysRefused) {
    EXPECT_EQ(compact(codec::encode(Shortcut{"F5", {}})), R"({"key":"F5","modifiers":[]})");
    EXPECT_EQ(compact(codec::encode(Shortcut{"K", {ShortcutModifier::Meta, ShortcutModifier::Control}})),
              R"({"key":"K","modifiers":["meta","control"]})");
    EXPECT_EQ(failure_of<Shortcut>(R"({"key":"K","modifiers":[],"when":"x"})"),
              "unknown field `when`, expected `key` or `modifiers`");
    EXPECT_EQ(failure_of<Shortcut>(R"(["K"])"), "invalid length 1, expected struct Shortcut with 2 elements");
    auto array_form = codec::decode<Shortcut>(parsed(R"(["K",["shift"]])"));
    ASSERT_TRUE(array_form.ok());
    EXPECT_EQ(array_form->modifiers, std::vector<ShortcutModifier>{ShortcutModifier::Shift});
}

TEST(FileTrees, ChildrenAreWrittenOnlyWhenTheListExists) {
    WorkspaceFileNode leaf{"/w/src/a.txt", "a.txt", false, std::nullopt};
    WorkspaceFileNode empty{"/w/empty", "empty", true, std::vector<WorkspaceFileNode>{}};
    WorkspaceFileNode root{"/w", "w", true, std::vector<WorkspaceFileNode>{
                                                  WorkspaceFileNode{"/w/src", "src", true, std::vector{leaf}}, empty}};
    EXPECT_EQ(compact(codec::encode(root)),
              R"({"path":"/w","name":"w","isDirectory":true,"children":[)"
              R"({"path":"/w/src","name":"src","isDirectory":true,"children":[)"
              R"({"path":"/w/src/a.txt","name":"a.txt","isDirectory":false}]},)"
              R"({"path":"/w/empty","name":"empty","isDirectory":true,"children":[]}]})");

    const std::vector<Node> rows = {Node{"a", "A", std::vector<Node>{Node{"a1", "A1", std::nullopt}}},
                                    Node{"b", "B", std::vector<Node>{}}};
    EXPECT_EQ(compact(encode_native_ui_nodes(rows)),
              R"([{"id":"a","label":"A","children":[{"id":"a1","label":"A1"}]},{"id":"b","label":"B","children":[]}])");
}

TEST(CommitSummaries, MissingOffsetIsNullAndMissingSecondsLeftOut) {
    GitCommitSummary commit{"abc123", "abc", {"p1", "p2"}, "Ann", "ann@example.com", "2026-01-01",
                            std::nullopt, std::nullopt, "Fix", "HEAD -> main"};
    EXPECT_EQ(compact(codec::encode(commit)),
              R"({"hash":"abc123","shortHash":"abc","parentHashes":["p1","p2"],"authorName":"Ann",)"
              R"("authorEmail":"ann@example.com","date":"2026-01-01","dateUtcOffsetMinutes":null,)"
              R"("subject":"Fix","decorations":"HEAD -> main"})");
    commit.date_utc_offset_minutes = -330;
    commit.date_unix_seconds = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(compact(codec::encode(commit)),
              R"({"hash":"abc123","shortHash":"abc","parentHashes":["p1","p2"],"authorName":"Ann",)"
              R"("authorEmail":"ann@example.com","date":"2026-01-01","dateUtcOffsetMinutes":-330,)"
              R"("dateUnixSeconds":-9223372036854775808,"subject":"Fix","decorations":"HEAD -> main"})");
}

TEST(PullRequestFiles, PatchIsNullWhenAbsent) {
    const std::vector<GitHubPullRequestFile> files = {{"a.txt", "added", 3, 0, std::nullopt},
                                                      {"b.txt", "modified", 1, 2, "@@ -1 +1 @@"}};
    EXPECT_EQ(compact(encode_github_pull_request_files(files)),
              R"([{"path":"a.txt","status":"added","additions":3,"deletions":0,"patch":null},)"
              R"({"path":"b.txt","status":"modified","additions":1,"deletions":2,"patch":"@@ -1 +1 @@"}])");
}

TEST(PublicModels, ListsKeepTheirOrderAndPropertiesAreSorted) {
    PublicModel model;
    model.projects.push_back({"p1", ".", "app", std::nullopt, std::nullopt, {{"z", "1"}, {"a", "2"}}});
    model.targets.push_back({"t1", "p1", "main", "src", {"application"}, {}});
    model.content_roots.push_back({"p1", "src/test/java", ContentRootKind::TestSource});
    EXPECT_EQ(compact(encode_public_model(model)),
              R"({"projects":[{"id":"p1","path":".","name":"app","displayName":null,"parentID":null,)"
              R"("properties":{"a":"2","z":"1"}}],"targets":[{"id":"t1","projectID":"p1","name":"main","path":"src",)"
              R"("tags":["application"],"properties":{}}],"contentRoots":[{"projectID":"p1","path":"src/test/java",)"
              R"("kind":"testSource"}]})");
}

TEST(EditorActionRegistrations, SelectorListsAreAlwaysWritten) {
    Registration registration{"format", "formatDocument", Selector{{"java"}, {}}};
    const std::string text = compact(codec::encode(registration));
    EXPECT_EQ(text, R"({"id":"format","function":"formatDocument","selector":{"fileExtensions":["java"],"fileNames":[]}})");
    auto again = codec::decode<Registration>(parsed(text));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, registration);
    EXPECT_EQ(failure_of<Registration>(R"({"id":"a","function":"f","selector":{},"extra":1})"),
              "unknown field `extra`, expected one of `id`, `function`, `selector`");
    EXPECT_EQ(failure_of<Registration>(R"({"id":"a","function":"f","selector":{"globs":[]}})"),
              "unknown field `globs`, expected `fileExtensions` or `fileNames`");
}

}  // namespace
}  // namespace ombly
