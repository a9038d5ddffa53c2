// The Git settings document and the stale-checked save, with real Git and a temporary global
// configuration file.
#include <cstdlib>

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "git/configuration_inspection.h"
#include "git_test_support.h"
#include "json/reader.h"
#include "json/writer.h"
#include "runtime/core_entry.h"

namespace ombly::git {
namespace {

using namespace git_test;

class Inspection : public ::testing::Test {
protected:
    testing_support::TestCore test;
    void SetUp() override {
        global_ = home_.str() + "/gitconfig";
        if (const char* old = std::getenv("GIT_CONFIG_GLOBAL")) old_global_ = old;
        ::setenv("GIT_CONFIG_GLOBAL", global_.c_str(), 1);
        make_repository(repo_.str());
    }
    void TearDown() override {
        old_global_ ? ::setenv("GIT_CONFIG_GLOBAL", old_global_->c_str(), 1) : ::unsetenv("GIT_CONFIG_GLOBAL");
    }
    void config(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "config");
        run_real_git(repo_.str(), std::move(arguments));
    }
    json::Value call(const std::string& command, const std::string& payload) {
        const std::string response =
            test.core.handle(R"({"id":"c","command":")" + command + R"(","payload":)" + payload + "}");
        auto parsed = json::parse(response, {});
        EXPECT_TRUE(parsed);
        return *parsed;
    }
    json::Value inspect_local() { return *call("git.executionInspect", R"({"root":")" + repo_.str() + R"("})").find("data"); }
    // The entries of `key` as "scope:value:effective".
    static std::vector<std::string> entries_of(const json::Value& document, std::string_view key) {
        std::vector<std::string> out;
        for (const json::Value& entry : document.find("entries")->as_array()) {
            if (entry.find("key")->as_string() != key) continue;
            out.push_back(entry.find("scope")->as_string() + ":" + entry.find("value")->as_string() + ":" +
                          (entry.find("effective")->as_bool() ? "on" : "off"));
        }
        return out;
    }
    TempDir home_;
    TempDir repo_;
    std::string global_;
    std::optional<std::string> old_global_;
};

TEST_F(Inspection, ProvenanceAndDisplayForms) {
    config({"--global", "pull.rebase", "true"});
    config({"--local", "pull.rebase", "false"});
    config({"--local", "--add", "credential.helper", "manager"});
    config({"--local", "--add", "credential.helper", "!f() { echo secret; }; f"});
    config({"--local", "core.sshCommand", "ssh -i key"});
    config({"--local", "remote.origin.url", "https://me:pw@example.com/r.git"});
    config({"--local", "remote.origin.prunetags", "yes"});
    config({"--local", "remote.origin.prune", "yes"});
    const json::Value document = inspect_local();
    EXPECT_EQ(entries_of(document, "pull.rebase"), (std::vector<std::string>{"global:true:off", "local:false:on"}));
    EXPECT_EQ(entries_of(document, "credential.helper"),
              (std::vector<std::string>{"local:manager:on", "local:<custom credential helper>:on"}));
    EXPECT_EQ(entries_of(document, "core.sshcommand"), (std::vector<std::string>{"local:<custom SSH command>:on"}));
    EXPECT_EQ(entries_of(document, "remote.origin.url"), (std::vector<std::string>{"local:https://redacted@example.com/r.git:on"}));
    EXPECT_EQ(entries_of(document, "remote.origin.prunetags"), (std::vector<std::string>{"local:true:on"}));
    EXPECT_EQ(entries_of(document, "remote.origin.prune"), (std::vector<std::string>{"local:yes:on"}));
    EXPECT_EQ(document.find("fields")->as_array().size(), 10u);
    EXPECT_EQ(*json::write(*document.find("fetchSources")),
              R"({"prune":{"scope":"application","origin":null},"submodules":{"scope":"application","origin":null},"tags":{"scope":"application","origin":null}})");
    EXPECT_EQ(document.find("version")->as_string().rfind("git version ", 0), 0u);
    const auto text = *json::write(document);
    EXPECT_EQ(text.find("pw@"), std::string::npos);

    config({"--local", "--add", "credential.helper", ""});
    EXPECT_EQ(entries_of(inspect_local(), "credential.helper"),
              (std::vector<std::string>{"local:manager:off", "local:<custom credential helper>:off", "local::on"}));
}

TEST_F(Inspection, FetchSourcesAndFetchErrors) {
    config({"--local", "ombly.fetch.prune", "false"});
    config({"--local", "ombly.fetch.submodules", "bogus"});
    const json::Value document = inspect_local();
    EXPECT_EQ(document.find("fetchSources")->find("prune")->find("scope")->as_string(), "local");
    EXPECT_NE(document.find("fetchSources")->find("prune")->find("origin")->as_string().find("config"), std::string::npos);
    EXPECT_TRUE(document.find("fetchOptions")->is_null());
    EXPECT_EQ(document.find("fetchError")->find("message")->as_string(),
              "Unsupported Git configuration value; reload or clear the override");
}

TEST_F(Inspection, SavesAreStaleChecked) {
    const std::string root = repo_.str();
    const auto error_of = [](const json::Value& response) {
        const json::Value* error = response.find("error");
        return error ? error->find("message")->as_string() : std::string();
    };
    const auto save = [&](const std::string& rest) {
        return call("git.executionConfigure", R"({"root":")" + root + R"(",)" + rest + "}");
    };
    EXPECT_EQ(error_of(save(R"("key":"fetch.prune","value":"true")")), "Git configuration changed; reload before saving");
    EXPECT_EQ(error_of(save(R"("key":"fetch.prune","value":"yes","expectedValues":[])")),
              "Unsupported Git configuration value; reload or clear the override");
    const json::Value saved = save(R"("key":"FETCH.Prune","value":"true","expectedValues":[])");
    ASSERT_EQ(error_of(saved), "");
    EXPECT_EQ(entries_of(*saved.find("data"), "fetch.prune"), (std::vector<std::string>{"local:true:on"}));
    EXPECT_EQ(error_of(save(R"("key":"fetch.prune","value":"false","expectedValues":["false"])")),
              "Git configuration changed; reload before saving");
    EXPECT_EQ(error_of(save(R"("key":"fetch.prune","expectedValues":["true"])")), "");
    EXPECT_EQ(error_of(save(R"("key":"fetch.prune","expectedValues":[])")), "");  // nothing to remove: exit 5
    EXPECT_EQ(error_of(save(R"("scope":"global","key":"ombly.fetch.tags","value":"all","expectedValues":[])")),
              "Unsupported Git configuration value; reload or clear the override");
}

TEST_F(Inspection, RequestForms) {
    const std::string root = repo_.str();
    const json::Value global = call("git.executionInspect", R"([")" + root + R"(","global",null,null,null])");
    ASSERT_TRUE(global.find("data"));
    EXPECT_EQ(global.find("data")->find("fields")->as_array().size(), 7u);
    for (const std::string& payload : {R"([")" + root + R"(","local",null,null])", R"([")" + root + R"(",null,null,null,null])",
                                      R"({"root":")" + root + R"(","colour":1})"}) {
        const json::Value refused = call("git.executionInspect", payload);
        EXPECT_EQ(*json::write(*refused.find("error")), R"({"code":"invalid_request","message":"Invalid Git configuration request"})")
            << payload;
    }
}

}  // namespace
}  // namespace ombly::git
