#include "workspace/ignore_oracle.h"

#include <initializer_list>

#include "git/runner.h"

namespace ombly::indexing {

namespace {

// Git reads the workspace's own configuration, and the workspace may be untrusted: its
// file-system monitor hook is switched off for these reads.
std::vector<std::string> git_arguments(std::initializer_list<std::string> arguments) {
    std::vector<std::string> out{"-c", "core.fsmonitor=false"};
    out.insert(out.end(), arguments);
    return out;
}

class GitIgnoreOracle final : public IgnoreOracle {
public:
    CoreResult<std::optional<std::set<std::string>>> check_ignore_paths(const RequestContext& context,
                                                                       const std::string& directory,
                                                                       const std::vector<std::string>& paths) override {
        if (paths.empty()) return std::optional<std::set<std::string>>(std::set<std::string>{});
        std::string input;
        for (const std::string& path : paths) {
            input += path;
            input.push_back('\0');
        }
        // Through the Git runner: the configured executable, its version gate and the child
        // environment of the execution policy, under the operation's cancellation.
        auto run = git::run_git(context, git::GitRun{directory, git_arguments({"check-ignore", "--stdin", "-z"}),
                                                     std::move(input), true, {}, false});
        if (auto check = context.check_operation(); !check) return fail(std::move(check).error());
        if (!run || run->exit_code > 1) return std::optional<std::set<std::string>>();
        std::set<std::string> ignored;
        std::size_t start = 0;
        const std::string& out = run->stdout_bytes;
        while (start < out.size()) {
            std::size_t end = out.find('\0', start);
            if (end == std::string::npos) end = out.size();
            if (end > start) ignored.emplace(out.substr(start, end - start));
            start = end + 1;
        }
        return std::optional<std::set<std::string>>(std::move(ignored));
    }

    CoreResult<TrackedAnswer> tracked_files(const RequestContext& context, const std::string& directory,
                                            const std::string& name) override {
        auto run =
            git::run_git_output(context, directory, git_arguments({"--literal-pathspecs", "ls-files", "-z", "--", name}));
        if (!run) {
            if (run.error().code == CoreErrorCode::Cancelled || run.error().code == CoreErrorCode::TimedOut) {
                return fail(std::move(run).error());
            }
            return TrackedAnswer{};
        }
        return TrackedAnswer{true, run->exit_code == 0, !run->stdout_text.empty()};
    }
};

}  // namespace

IgnoreOracle& ignore_oracle() {
    static GitIgnoreOracle oracle;
    return oracle;
}

}  // namespace ombly::indexing
