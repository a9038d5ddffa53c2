// Shared helpers of the Git metadata watcher tests: real repositories made with the git
// program in private folders, and a record of published changes that tests wait on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "git/wire/watch_context.h"
#include "git_watcher/git_metadata_change.h"
#include "watch_test_support.h"

namespace ombly::project::testing {

// Private folders under their real paths and the deadline of every wait, as the watch layer's
// own tests have them.
using platform::watch::testing::kDeadline;
using platform::watch::testing::TempFolder;

inline void put_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs git in `folder` with a fixed identity and no user or system configuration; the
// output, or an empty text with a test failure when git fails.
inline std::string git(const std::string& folder, const std::string& arguments) {
    const std::string command = "env GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null git -C '" + folder +
                                "' -c user.name=Ombly -c user.email=ombly@example.invalid -c init.defaultBranch=main " +
                                arguments + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    const int status = ::pclose(pipe);
    if (status != 0) {
        ADD_FAILURE() << "git " << arguments << " failed: " << output;
        return {};
    }
    return output;
}

// A repository with one commit on "main".
inline void make_repository(const std::string& folder) {
    std::filesystem::create_directories(folder);
    git(folder, "init -q");
    put_file(folder + "/README.md", "first\n");
    git(folder, "add README.md");
    git(folder, "commit -q -m first");
}

// The context the core reports for a plain repository.
inline git::wire::GitWatchContext plain_context(const std::string& root) {
    return git::wire::GitWatchContext{root, root + "/.git", root + "/.git", {}};
}

// Every change a publisher received, in order. The record is shared with the publisher, which
// the watching thread may still call for a moment after the watcher is gone.
class PublishedChanges {
public:
    GitMetadataPublisher publisher() {
        return [state = state_](const GitMetadataChange& change) {
            {
                std::lock_guard lock(state->mutex);
                state->changes.push_back(change);
            }
            state->arrived.notify_all();
        };
    }
    // Waits until some change received from index `from` on satisfies `wanted`; false at the deadline.
    bool wait_for(std::size_t from, const std::function<bool(const GitMetadataChange&)>& wanted) {
        std::unique_lock lock(state_->mutex);
        return state_->arrived.wait_for(lock, kDeadline, [&] {
            for (std::size_t i = from; i < state_->changes.size(); ++i)
                if (wanted(state_->changes[i])) return true;
            return false;
        });
    }
    std::vector<GitMetadataChange> since(std::size_t from) {
        std::lock_guard lock(state_->mutex);
        const auto& all = state_->changes;
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    std::size_t count() {
        std::lock_guard lock(state_->mutex);
        return state_->changes.size();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<GitMetadataChange> changes;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace ombly::project::testing
