// Shared fixtures of the Git tests: temporary directories, scripts standing in for Git where
// a test needs Git to misbehave, real repositories, and an event log sink.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "git/execution_events.h"
#include "git/execution_policy.h"
#include "platform/process/bounded_run.h"
#include "runtime/request_context.h"

namespace ombly::git_test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "ombly-git-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

inline void write_script(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms(0755));
}

// A script that answers --version like Git and otherwise runs `body`.
inline std::string fake_git(const TempDir& dir, const std::string& body, const std::string& version = "git version 2.40.0") {
    static int counter = 0;
    const fs::path path = dir.path() / ("fake-git-" + std::to_string(counter++));
    write_script(path, "if [ \"$1\" = --version ]; then echo '" + version + "'; exit 0; fi\n" + body);
    return path.string();
}

// Runs real git outside the runner (setting up fixtures).
std::string run_real_git(const std::string& directory, std::vector<std::string> arguments);

// A repository with one commit of "a.txt" on "main".
void make_repository(const std::string& directory);

inline git::GitExecutionOptions policy_with_executable(std::string executable) {
    git::GitExecutionOptions options;
    options.executable = std::move(executable);
    return options;
}

class EventLog {
public:
    git::ExecutionEventSink sink() {
        return std::make_shared<const std::function<void(std::string_view)>>([this](std::string_view event) {
            events.emplace_back(event);
            if (on_event) on_event(events.back());
        });
    }
    std::vector<std::string> of_type(std::string_view type) const {
        std::vector<std::string> out;
        const std::string marker = "\"type\":\"" + std::string(type) + "\"";
        for (const auto& event : events) {
            if (event.find(marker) != std::string::npos) out.push_back(event);
        }
        return out;
    }
    std::vector<std::string> events;
    std::function<void(const std::string&)> on_event;
};

// Binds an event receiver to a test's request context while it lives.
class BoundEvents {
public:
    BoundEvents(RequestContext& context, EventLog& log, std::string operation_id = "op")
        : context_(context),
          events_{std::move(operation_id), log.sink(), 0, {}},
          previous_(std::exchange(context.events, &events_)) {}
    BoundEvents(const BoundEvents&) = delete;
    BoundEvents& operator=(const BoundEvents&) = delete;
    ~BoundEvents() { context_.events = previous_; }

private:
    RequestContext& context_;
    git::ExecutionEventContext events_;
    git::ExecutionEventContext* previous_;
};

}  // namespace ombly::git_test
