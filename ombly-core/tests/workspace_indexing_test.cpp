#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core_fixture.h"
#include "json/writer.h"
#include "workspace/indexing_leases.h"
#include "workspace/indexing_policy.h"
#include "workspace/search_index.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

using testing_support::call_core;
using testing_support::quoted;
using testing_support::ScratchWorkspace;

void git(const ScratchWorkspace& ws, const std::string& arguments) {
    const std::string command = "git -C " + ws.root() + " -c user.email=t@t -c user.name=t " + arguments + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string configure(Core& core, const ScratchWorkspace& ws, const std::string& extra) {
    const json::Value answer =
        call_core(core, "workspace.configureIndexing", R"({"root":)" + quoted(ws.root()) + "," + extra + "}");
    const json::Value* data = answer.find("data");
    return json::write(data ? *data : answer).value();
}

std::string revision_free(std::string status) {
    const std::size_t comma = status.find(',');
    return status.substr(comma + 1);
}

TEST(IndexingDecisions, FollowManualExclusionsIncludedDirectoriesAndGitIgnore) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    git(ws, "init -q");
    ws.write(".gitignore", "build/\ngen/\n*.log\n");
    ws.write("build/tracked.txt", "t");
    ws.write("gen/out.txt", "o");
    ws.write("src/app.log", "l");
    ws.write("src/A.java", "class A {}");
    ws.mkdir("nested");
    ASSERT_EQ(std::system(("git -C " + ws.path("nested") + " init -q").c_str()), 0);
    git(ws, "add -f build/tracked.txt .gitignore");
    git(ws, "commit -q -m init");
    ws.mkdir("nested/gen");
    EXPECT_EQ(
        revision_free(configure(
            test.core, ws,
            R"("manualExcludedDirectories":["out/"],"includedDirectories":[],"gitIgnoreEnabled":true,"paths":["gen","build","src"])")),
        R"("excludedDirectories":{"gen":"git","out":"manual"},"gitIgnoreFailed":false})");
    const auto workspace = indexing::policy_for(test.context, ws.root());
    ASSERT_TRUE(workspace);
    auto decide = [&](const char* path, bool directory) {
        auto decision = search_index::indexing_decision(test.context, *workspace, path, directory);
        return decision ? decision->reason.value_or("included") : decision.error().message;
    };
    EXPECT_EQ(decide("gen/out.txt", false), "git");
    EXPECT_EQ(decide("build", true), "included");
    EXPECT_EQ(decide("src/app.log", false), "included");
    EXPECT_EQ(decide("OUT/x", false), "manual");
    EXPECT_EQ(decide("out2", true), "included");
    EXPECT_EQ(decide("", true), "included");
    EXPECT_EQ(decide("nested/gen", true), "included");

    const json::Value warm =
        call_core(test.core, "workspace.searchIndex.warm", R"({"root":)" + quoted(ws.root()) + "}");
    EXPECT_EQ(json::write(*warm.at_pointer("/data/fileCount")).value(), "3");  // .gitignore, build/tracked.txt, src/A.java

    EXPECT_EQ(indexing::policy_contains_path(test.context, ws.root()), (std::vector<std::string>{"gen", "out"}));
    EXPECT_EQ(
        revision_free(configure(
            test.core, ws,
            R"("manualExcludedDirectories":[],"includedDirectories":["gen"],"gitIgnoreEnabled":true,"paths":["gen"])")),
        R"("excludedDirectories":{},"gitIgnoreFailed":false})");
    EXPECT_EQ(decide("gen/out.txt", false), "Indexing policy changed");
}

TEST(IndexingDecisions, ReportGitFailureOutsideARepository) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    ws.mkdir("build");
    EXPECT_EQ(
        revision_free(configure(
            test.core, ws,
            R"("manualExcludedDirectories":[],"includedDirectories":[],"gitIgnoreEnabled":true,"paths":["build"])")),
        R"("excludedDirectories":{},"gitIgnoreFailed":true})");
}

// The indexing decisions run Git like every other Git run of the core: the executable that the
// request's execution policy names, behind the runner's version gate.
TEST(IndexingDecisions, RunTheGitExecutableOfTheRequest) {
    ScratchWorkspace tools;
    const std::string log = tools.path("invocations.log");
    tools.write("git", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log + "'\nexec git \"$@\"\n");
    tools.write("old-git", "#!/bin/sh\nif [ \"$1\" = --version ]; then echo 'git version 2.20.0'; exit 0; fi\nexec git \"$@\"\n");
    for (const char* script : {"git", "old-git"}) std::filesystem::permissions(tools.path(script), std::filesystem::perms::owner_all);
    auto configure_with = [&](const std::string& executable) {
        ScratchWorkspace ws;
        git(ws, "init -q");
        ws.write(".gitignore", "gen/\n");
        ws.mkdir("gen");
        ws.mkdir("src");
        const std::string request = R"({"id":"i","command":"workspace.configureIndexing","gitExecution":{"executable":)" +
                                    quoted(executable) + R"(},"payload":{"root":)" + quoted(ws.root()) +
                                    R"(,"manualExcludedDirectories":[],"includedDirectories":[],"gitIgnoreEnabled":true,"paths":["gen","src"]}})";
        Core core;
        const json::Value answer = json::parse(core.handle(request)).value();
        const json::Value* data = answer.find("data");
        return revision_free(json::write(data ? *data : answer).value());
    };
    EXPECT_EQ(configure_with(tools.path("git")), R"("excludedDirectories":{"gen":"git"},"gitIgnoreFailed":false})");
    const std::string invocations = tools.read("invocations.log");
    EXPECT_NE(invocations.find("--version\n"), std::string::npos) << invocations;
    EXPECT_NE(invocations.find("-c core.fsmonitor=false check-ignore --stdin -z\n"), std::string::npos) << invocations;
    EXPECT_NE(invocations.find("-c core.fsmonitor=false --literal-pathspecs ls-files -z -- gen\n"), std::string::npos)
        << invocations;
    // Git older than the runner accepts gives no answer, as Git that cannot be run.
    EXPECT_EQ(configure_with(tools.path("old-git")), R"("excludedDirectories":{},"gitIgnoreFailed":true})");
}

TEST(IndexingLeases, ConfigureRefreshAndReleaseByOwner) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    const std::string settings = R"("manualExcludedDirectories":["a","a/","a//"],"includedDirectories":[],"gitIgnoreEnabled":false)";
    const json::Value first = json::parse(configure(test.core, ws, R"("ownerId":"A",)" + settings)).value();
    const std::uint64_t revision = first.find("revision")->as_uint();
    EXPECT_EQ(revision_free(json::write(first).value()), R"("excludedDirectories":{"a":"manual"},"gitIgnoreFailed":false})");
    const json::Value again = json::parse(configure(test.core, ws, R"("ownerId":"A",)" + settings)).value();
    EXPECT_EQ(again.find("revision")->as_uint(), revision);
    EXPECT_NE(configure(test.core, ws, R"("ownerId":"",)" + settings).find("Indexing owner is empty"),
              std::string::npos);
    for (const char* bad : {R"(["./src"])", R"(["src/../x"])", R"(["C:/x"])", R"(["a\\b"])", R"([""])"}) {
        EXPECT_NE(configure(test.core, ws,
                            std::string(R"("manualExcludedDirectories":)") + bad +
                                R"(,"includedDirectories":[],"gitIgnoreEnabled":false)")
                      .find("Invalid indexing directory"),
                  std::string::npos)
            << bad;
    }
    const std::string root = quoted(ws.root());
    auto refresh = [&](std::uint64_t r) {
        return json::write(call_core(test.core, "workspace.refreshIndexing",
                                     R"({"root":)" + root + R"(,"ownerId":"A","revision":)" + std::to_string(r) + "}"))
            .value();
    };
    EXPECT_NE(refresh(revision).find(R"("ok":true)"), std::string::npos);
    EXPECT_NE(refresh(revision + 1000).find("Indexing lease changed"), std::string::npos);
    auto release = [&](std::uint64_t r) {
        return json::write(*call_core(test.core, "workspace.releaseIndexing",
                                      R"({"root":)" + root + R"(,"ownerId":"A","revision":)" + std::to_string(r) + "}")
                                .find("data"))
            .value();
    };
    EXPECT_EQ(release(revision + 1000), R"({"released":false})");
    EXPECT_EQ(release(revision), R"({"released":true})");
    EXPECT_NE(refresh(revision).find("Indexing policy changed"), std::string::npos);
    const std::string unknown =
        json::write(call_core(test.core, "workspace.refreshIndexing", R"({"root":"/","ownerId":"A","revision":1})"))
            .value();
    EXPECT_NE(unknown.find("Indexing workspace closed"), std::string::npos);
}

CoreStatus refusing_listener(const std::string&) {
    return fail(CoreError::make(CoreErrorCode::Unknown, "engine refused"));
}

TEST(IndexingLeases, RollBackWhenTheEngineRefusesAConfiguration) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    const json::Value first =
        json::parse(
            configure(
                test.core, ws,
                R"("ownerId":"A","manualExcludedDirectories":["one"],"includedDirectories":[],"gitIgnoreEnabled":false)"))
            .value();
    test.core.indexing_policies().set_policy_listener(&refusing_listener);
    const std::string refused = configure(
        test.core, ws,
        R"("ownerId":"A","manualExcludedDirectories":["two"],"includedDirectories":[],"gitIgnoreEnabled":false)");
    test.core.indexing_policies().set_policy_listener(nullptr);
    EXPECT_NE(refused.find("engine refused"), std::string::npos);
    const auto restored = indexing::policy_for(test.context, ws.root());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->settings.manual_excluded_directories, (std::vector<std::string>{"one"}));
    EXPECT_TRUE(restored->committed);
    const json::Value released = call_core(test.core, "workspace.releaseIndexing",
                                           R"({"root":)" + quoted(ws.root()) + R"(,"ownerId":"A","revision":)" +
                                               std::to_string(first.find("revision")->as_uint()) + "}");
    EXPECT_EQ(json::write(*released.find("data")).value(), R"({"released":true})");
}

}  // namespace
}  // namespace ombly

namespace ombly {
namespace {

TEST(IndexingDecisions, AnswerForDocumentUrisAndRenewOnIgnoreFileChanges) {
    testing_support::TestCore test;
    ScratchWorkspace ws;
    git(ws, "init -q");
    ws.write(".gitignore", "gen/\n");
    ws.write("gen/out.txt", "o");
    ws.write("src/A.txt", "a");
    configure(test.core, ws, R"("manualExcludedDirectories":[],"includedDirectories":[],"gitIgnoreEnabled":true)");
    const std::string root_uri = "file://" + ws.root();
    EXPECT_TRUE(*indexing::is_indexed_uri(test.context, root_uri, root_uri + "/gen/out.txt"));
    EXPECT_FALSE(*indexing::is_indexed_uri(test.context, root_uri, root_uri + "/src/A.txt"));
    EXPECT_FALSE(*indexing::is_indexed_uri(test.context, root_uri, "https://example.org/x"));
    const auto before = indexing::policy_for(test.context, ws.root());
    const json::Value update = call_core(test.core, "workspace.searchIndex.update",
                                         R"({"root":)" + quoted(ws.root()) + R"(,"paths":[".gitignore"]})");
    EXPECT_EQ(json::write(*update.at_pointer("/data/rebuilt")).value(), "true");
    const auto after = indexing::policy_for(test.context, ws.root());
    EXPECT_NE(before.get(), after.get());
    EXPECT_TRUE(before->retired);
    EXPECT_EQ(after->policy_revision, before->policy_revision);
}

}  // namespace
}  // namespace ombly
