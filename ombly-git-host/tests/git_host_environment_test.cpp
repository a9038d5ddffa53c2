// The Git executable search, the child environment and version detection, with real files and
// real processes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "git_host/child_environment.h"
#include "git_host/git_executable.h"
#include "git_host/version_detection.h"
#include "platform/process/bounded_run.h"

namespace ombly::git_host {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "ombly-git-host-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void write_script(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms(0755));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(GitExecutable, ThePathSearchSkipsDirectoriesNamedGit) {
    TempDir temp;
    fs::create_directories(temp.path() / "a" / "git");
    fs::create_directories(temp.path() / "b");
    write_script(temp.path() / "b" / "git", "exit 0");
    const std::string path = (temp.path() / "a").string() + ":" + (temp.path() / "b").string();
    ScopedEnv env("PATH", path.c_str());
    EXPECT_EQ(find_git_executable(std::nullopt), (temp.path() / "b" / "git").string());
}

TEST(GitExecutable, ConfiguredPathsMustExist) {
    TempDir temp;
    write_script(temp.path() / "my-git", "exit 0");
    EXPECT_EQ(find_git_executable((temp.path() / "my-git").string()), (temp.path() / "my-git").string());
    EXPECT_EQ(find_git_executable((temp.path() / "missing").string()), std::nullopt);
    ScopedEnv env("PATH", nullptr);
    EXPECT_EQ(find_git_executable(std::nullopt), std::nullopt);
}

TEST(ChildEnvironment, InheritedCountRule) {
    const struct {
        const char* value;
        std::optional<unsigned> count;
    } cases[] = {{nullptr, 0}, {"0", 0}, {"4096", 4096}, {"+3", 3}, {"4097", std::nullopt},
                 {"-1", std::nullopt}, {"", std::nullopt}, {"1x", std::nullopt}, {" 1", std::nullopt}};
    for (const auto& c : cases) {
        const auto parsed = parse_inherited_config_count(c.value);
        if (c.count) {
            ASSERT_TRUE(parsed) << (c.value ? c.value : "(absent)");
            EXPECT_EQ(*parsed, *c.count);
        } else {
            ASSERT_FALSE(parsed) << c.value;
            EXPECT_EQ(parsed.error().message, "Invalid inherited Git configuration count");
        }
    }
}

TEST(ChildEnvironment, TemporaryConfigurationFollowsTheInheritedEntries) {
    ScopedEnv count("GIT_CONFIG_COUNT", "2");
    platform::Command command{"/bin/sh", {"-c", "env | grep -E '^(GIT_CONFIG|GIT_PAGER|GIT_TERMINAL|LC_ALL)' | sort"}};
    ASSERT_TRUE(child_environment(command, {{"a.b", "1"}, {"c.d", "2"}, {"e.f", ""}}));
    const auto result = platform::run_bounded(command, std::nullopt, {});
    const std::string expected =
        "GIT_CONFIG_COUNT=5\nGIT_CONFIG_KEY_2=a.b\nGIT_CONFIG_KEY_3=c.d\nGIT_CONFIG_KEY_4=e.f\n"
        "GIT_CONFIG_VALUE_2=1\nGIT_CONFIG_VALUE_3=2\nGIT_CONFIG_VALUE_4=\nGIT_PAGER=cat\nGIT_TERMINAL_PROMPT=0\n"
        "LC_ALL=C\n";
    EXPECT_EQ(result.stdout_bytes, expected);
}

TEST(ChildEnvironment, AMalformedCountLeavesTheCommandUntouched) {
    ScopedEnv count("GIT_CONFIG_COUNT", "x");
    platform::Command command{"git"};
    EXPECT_FALSE(child_environment(command, {{"a.b", "1"}}));
    EXPECT_TRUE(command.environment.empty());
}

TEST(VersionDetection, ProbesOncePerFileVersion) {
    TempDir temp;
    const fs::path git = temp.path() / "git";
    write_script(git, "printf 'git version 2.45.1.windows.1\\n'");
    const std::size_t before = version_probe_count();
    EXPECT_EQ(*detect_version(git.string(), {}), "git version 2.45.1.windows.1");
    EXPECT_EQ(*detect_version(git.string(), {}), "git version 2.45.1.windows.1");
    EXPECT_EQ(version_probe_count(), before + 1);

    write_script(git, "printf 'git version 2.46.0\\n' # longer now");
    EXPECT_EQ(*detect_version(git.string(), {}), "git version 2.46.0");
    EXPECT_EQ(version_probe_count(), before + 2);
}

TEST(VersionDetection, FailureTexts) {
    TempDir temp;
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"printf '  \\n'", "Git exited successfully but printed no version output"},
        {"echo 'git version 2.45.0'; exit 1", "Could not determine Git version within the operation deadline"},
        {"printf 'git version \\377\\n'", "Git version is not UTF-8"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path git = temp.path() / ("git" + std::to_string(n++));
        write_script(git, c.body);
        const auto version = detect_version(git.string(), {});
        ASSERT_FALSE(version) << c.body;
        EXPECT_EQ(version.error().message, c.message);
    }
    const auto missing = detect_version((temp.path() / "missing").string(), {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, platform::IoErrorKind::NotFound);
}

TEST(VersionDetection, AStopTestEndsAHangingProbe) {
    TempDir temp;
    const fs::path git = temp.path() / "git";
    write_script(git, "sleep 30");
    int cycles = 0;
    const auto version = detect_version(git.string(), [&] { return ++cycles > 3; });
    ASSERT_FALSE(version);
    EXPECT_EQ(version.error().message, "Could not determine Git version within the operation deadline");
}

TEST(VersionDetection, TheCacheIsEmptiedWhenFull) {
    TempDir temp;
    for (int i = 0; i < 17; ++i) {
        const fs::path git = temp.path() / ("git" + std::to_string(i));
        write_script(git, "echo git version 2.40.0");
        ASSERT_TRUE(detect_version(git.string(), {}));
    }
    EXPECT_LE(version_cache_size(), 16u);
}

TEST(VersionDetection, TheRealGitReportsItsVersion) {
    const auto git = find_git_executable(std::nullopt);
    ASSERT_TRUE(git);
    const auto version = detect_version(*git, {});
    ASSERT_TRUE(version);
    EXPECT_EQ(version->rfind("git version ", 0), 0u);
}

}  // namespace
}  // namespace ombly::git_host
