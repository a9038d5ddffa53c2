#include "git_test_support.h"

namespace ombly::git_test {

// GCC 12 reports a false out-of-bounds copy when short string literals become environment
// entries here (a known fault of its small-string analysis); nothing is out of bounds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
std::string run_real_git(const std::string& directory, std::vector<std::string> arguments) {
    platform::Command command;
    command.program = "git";
    command.arguments = std::move(arguments);
    command.working_directory = directory;
    command.set_env("GIT_AUTHOR_NAME", "T").set_env("GIT_AUTHOR_EMAIL", "t@example.com");
    command.set_env("GIT_COMMITTER_NAME", "T").set_env("GIT_COMMITTER_EMAIL", "t@example.com");
    return platform::run_bounded(command, std::nullopt, {}).stdout_bytes;
}
#pragma GCC diagnostic pop

void make_repository(const std::string& directory) {
    run_real_git(directory, {"init", "-q", "-b", "main"});
    std::ofstream(fs::path(directory) / "a.txt") << "a\n";
    run_real_git(directory, {"add", "a.txt"});
    run_real_git(directory, {"commit", "-q", "-m", "first"});
}

}  // namespace ombly::git_test
