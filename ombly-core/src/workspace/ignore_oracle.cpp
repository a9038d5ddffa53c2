#include "workspace/ignore_oracle.h"

#include "workspace/git_spawn.h"

namespace ombly::indexing {

namespace {

class GitIgnoreOracle final : public IgnoreOracle {
public:
    CoreResult<std::optional<std::set<std::string>>> check_ignore_paths(
        const cancellation::OperationContext& operation, const std::string& directory,
        const std::vector<std::string>& paths) override {
        if (paths.empty()) return std::optional<std::set<std::string>>(std::set<std::string>{});
        std::string input;
        for (const std::string& path : paths) {
            input += path;
            input.push_back('\0');
        }
        auto run = run_git(operation, directory, {"check-ignore", "--stdin", "-z"}, input);
        if (auto check = cancellation::check_operation(operation); !check) return fail(std::move(check).error());
        if (!run || run->exit_code > 1) return std::optional<std::set<std::string>>();
        std::set<std::string> ignored;
        std::size_t start = 0;
        const std::string& out = run->output;
        while (start < out.size()) {
            std::size_t end = out.find('\0', start);
            if (end == std::string::npos) end = out.size();
            if (end > start) ignored.emplace(out.substr(start, end - start));
            start = end + 1;
        }
        return std::optional<std::set<std::string>>(std::move(ignored));
    }

    CoreResult<TrackedAnswer> tracked_files(const cancellation::OperationContext& operation,
                                            const std::string& directory, const std::string& name) override {
        auto run = run_git(operation, directory, {"--literal-pathspecs", "ls-files", "-z", "--", name});
        if (!run) {
            if (run.error().code == CoreErrorCode::Cancelled || run.error().code == CoreErrorCode::TimedOut) {
                return fail(std::move(run).error());
            }
            return TrackedAnswer{};
        }
        return TrackedAnswer{true, run->exit_code == 0, !run->output.empty()};
    }
};

}  // namespace

IgnoreOracle& ignore_oracle() {
    static GitIgnoreOracle oracle;
    return oracle;
}

}  // namespace ombly::indexing
