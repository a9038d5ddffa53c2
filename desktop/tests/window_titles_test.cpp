// Composing window titles from what the pages report.
#include <gtest/gtest.h>

#include "json/reader.h"
#include "shell/window_titles.h"

namespace ombly::desktop {
namespace {

WindowTitleContext context(std::vector<WindowTitleProject> projects, std::optional<std::string> active,
                           std::optional<std::string> file) {
    return WindowTitleContext{std::move(projects), std::move(active), std::move(file)};
}

const std::string kDash = " \u2013 ";

TEST(WindowTitles, ComposeTheWorkedExamples) {
    WindowTitles titles;
    titles.projections["empty"] = project_context(context({}, std::nullopt, std::nullopt), {}, "empty", false);
    titles.projections["shop"] =
        project_context(context({{"w1", "shop", "/src/shop"}}, "w1", "OrderService.java"), {}, "shop", false);
    titles.projections["nofile"] = project_context(context({{"w2", "shop2", "/src/shop2"}}, "w2", std::nullopt), {},
                                                   "nofile", false);
    titles.projections["stray"] =
        project_context(context({{"w3", "x", "/x"}}, "missing", "README.md"), {}, "stray", false);
    titles.projections["odd"] =
        project_context(context({{"w4", "my\tproject\n", "/odd"}}, "w4", std::nullopt), {}, "odd", false);
    auto composed = compose_titles(titles);
    EXPECT_EQ(composed["empty"], "Ombly");
    EXPECT_EQ(composed["shop"], "shop" + kDash + "OrderService.java" + kDash + "Ombly");
    EXPECT_EQ(composed["nofile"], "shop2" + kDash + "Ombly");
    EXPECT_EQ(composed["stray"], "README.md" + kDash + "Ombly");
    EXPECT_EQ(composed["odd"], "my project" + kDash + "Ombly");
}

TEST(WindowTitles, SameNamesFromDifferentFoldersShowTheirPaths) {
    WindowTitles titles;
    titles.projections["main"] = project_context(context({{"a", "api", "/work/api"}}, "a", std::nullopt), {}, "main", false);
    titles.projections["workspace-1"] =
        project_context(context({{"b", "api", "/old/api"}}, "b", std::nullopt), {}, "workspace-1", false);
    auto composed = compose_titles(titles);
    EXPECT_EQ(composed["main"], "api [/work/api]" + kDash + "Ombly");
    EXPECT_EQ(composed["workspace-1"], "api [/old/api]" + kDash + "Ombly");
    titles.projections.erase("workspace-1");
    EXPECT_EQ(compose_titles(titles)["main"], "api" + kDash + "Ombly");

    // The same unclaimed folder by the same path text is one project.
    titles.projections["workspace-2"] =
        project_context(context({{"c", "api", "/work/api"}}, "c", std::nullopt), {}, "workspace-2", false);
    EXPECT_EQ(compose_titles(titles)["workspace-2"], "api" + kDash + "Ombly");
}

TEST(WindowTitles, ProjectsClaimedByAnotherWindowAreLeftOut) {
    const std::vector<ClaimSnapshotEntry> claims = {{"workspace-1", std::string("w"), 7}};
    auto projection = project_context(context({{"w", "shop", "/shop"}}, "w", "A.java"), claims, "main", false);
    EXPECT_TRUE(projection.projects.empty());
    WindowTitles titles;
    titles.projections["main"] = projection;
    EXPECT_EQ(compose_titles(titles)["main"], "A.java" + kDash + "Ombly");
    auto own = project_context(context({{"w", "shop", "/shop"}}, "w", std::nullopt), claims, "workspace-1", false);
    ASSERT_EQ(own.projects.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<ClaimIdentity>(own.projects[0].identity));
}

TEST(WindowTitles, BlankNamesDropTheirPart) {
    auto projection =
        project_context(context({{"w", " \t\u2028", "/p"}, {"", "x", "/q"}, {"v", "y", ""}}, "w", "   "), {}, "m", false);
    EXPECT_TRUE(projection.projects.empty());
    EXPECT_FALSE(projection.file_name.has_value());
    EXPECT_EQ(clean_title_text("\x01" "a\u0085b\u2029"), "a b");
}

TEST(WindowTitles, ContextDecodingNamesTheRecord) {
    auto ok = decode_title_context(*json::parse(R"({"projects":[{"workspaceId":"w","displayName":"d","path":"p","x":1}]})"));
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_FALSE(ok->active_workspace_id);
    auto missing = decode_title_context(*json::parse(R"({"projects":[{"workspaceId":"w","path":"p"}]})"));
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("displayName"), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace ombly::desktop
