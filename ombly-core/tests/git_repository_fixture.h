// Fixtures of the Git read tests: real repositories built with real Git in temporary folders,
// and requests sent through the core's console driver (ombly-core-cli) as the UI sends them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "build_paths.h"
#include "git_test_support.h"
#include "json/reader.h"
#include "json/value.h"
#include "json/writer.h"
#include "platform/process/bounded_run.h"

namespace ombly::git_test {

// Runs real Git in `directory` outside the core (building fixtures); its standard output.
inline std::string run_git_in(const std::string& directory, std::vector<std::string> arguments) {
    platform::Command command{"git", std::move(arguments), directory};
    return platform::run_bounded(command, std::nullopt, {}).stdout_bytes;
}

// A scratch repository with a fixed identity and branch "main".
class Repository {
public:
    Repository() { run({"init", "-q", "-b", "main"}); }
    explicit Repository(const fs::path& at) : path_(at) {
        fs::create_directories(at);
        run({"init", "-q", "-b", "main"});
    }
    // A clone of `source` in a fresh folder.
    struct CloneOf {
        const Repository& source;
    };
    explicit Repository(CloneOf clone) : path_(owned_.path() / "clone") {
        Repository parent_runner(owned_.path(), false);
        parent_runner.run({"clone", "-q", clone.source.path(), "clone"});
    }
    const std::string path() const { return path_.string(); }
    std::string run(std::vector<std::string> arguments) const {
        platform::Command command{"git", std::move(arguments), path_.string()};
        command.set_env("GIT_AUTHOR_NAME", "T").set_env("GIT_AUTHOR_EMAIL", "t@example.com");
        command.set_env("GIT_COMMITTER_NAME", "T").set_env("GIT_COMMITTER_EMAIL", "t@example.com");
        command.set_env("GIT_AUTHOR_DATE", "2024-05-01T13:45:00+02:00").set_env("GIT_COMMITTER_DATE", "2024-05-01T13:45:00+02:00");
        command.set_env("GIT_CONFIG_NOSYSTEM", "1").set_env("GIT_CONFIG_GLOBAL", "/dev/null");
        return platform::run_bounded(command, std::nullopt, {}).stdout_bytes;
    }
    void write(const std::string& name, const std::string& content) const {
        fs::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << content;
    }
    void commit(const std::string& name, const std::string& content, const std::string& message) const {
        write(name, content);
        run({"add", "--", name});
        run({"commit", "-q", "-m", message});
    }
    std::string head() const {
        std::string id = run({"rev-parse", "HEAD"});
        while (!id.empty() && id.back() == '\n') id.pop_back();
        return id;
    }

private:
    Repository(const fs::path& at, bool) : path_(at) {}
    TempDir owned_;
    fs::path path_ = owned_.path();
};

// A linear history of `count` commits on main, made in one fast-import run.
inline void import_linear_history(const Repository& repository, int count) {
    std::string stream;
    for (int i = 1; i <= count; ++i) {
        const std::string message = "c" + std::to_string(i);
        const std::string content = std::to_string(i) + "\n";
        stream += "commit refs/heads/main\nmark :" + std::to_string(i) + "\ncommitter T <t@example.com> " +
                  std::to_string(1714563900 + i) + " +0200\ndata " + std::to_string(message.size()) + "\n" + message + "\n";
        if (i > 1) stream += "from :" + std::to_string(i - 1) + "\n";
        stream += "M 100644 inline file.txt\ndata " + std::to_string(content.size()) + "\n" + content + "\n";
    }
    platform::Command command{"git", {"fast-import", "--quiet"}, repository.path()};
    platform::run_bounded(command, std::span<const char>(stream.data(), stream.size()), {});
    repository.run({"reset", "-q", "--hard", "main"});
}

// Several requests through one ombly-core-cli process (sessions live between them).
inline std::vector<json::Value> core_requests(const std::vector<std::pair<std::string, json::Value>>& requests) {
    std::string lines;
    for (const auto& [command, payload] : requests) {
        json::Object envelope;
        envelope.append_new("id", json::Value("t"));
        envelope.append_new("command", json::Value(command));
        envelope.append_new("payload", payload);
        lines += *json::write(json::Value(std::move(envelope))) + "\n";
    }
    platform::Command cli{OMBLY_CORE_CLI, {}, std::nullopt};
    const auto result = platform::run_bounded(cli, std::span<const char>(lines.data(), lines.size()), {});
    std::vector<json::Value> responses;
    std::string_view rest = result.stdout_bytes;
    while (!rest.empty()) {
        const std::size_t feed = rest.find('\n');
        auto parsed = json::parse(rest.substr(0, feed), {});
        EXPECT_TRUE(parsed);
        if (parsed) responses.push_back(std::move(*parsed));
        if (feed == std::string_view::npos) break;
        rest.remove_prefix(feed + 1);
    }
    EXPECT_EQ(responses.size(), requests.size());
    return responses;
}

// One request through ombly-core-cli; the parsed response envelope.
inline json::Value core_request(const std::string& command, json::Value payload) {
    json::Object envelope;
    envelope.append_new("id", json::Value("t"));
    envelope.append_new("command", json::Value(command));
    envelope.append_new("payload", std::move(payload));
    std::string line = *json::write(json::Value(std::move(envelope)));
    line.push_back('\n');
    platform::Command cli{OMBLY_CORE_CLI, {}, std::nullopt};
    cli.set_env("GIT_CONFIG_NOSYSTEM", "1").set_env("GIT_CONFIG_GLOBAL", "/dev/null");
    const auto result = platform::run_bounded(cli, std::span<const char>(line.data(), line.size()), {});
    std::string_view answer = result.stdout_bytes;
    while (!answer.empty() && answer.back() == '\n') answer.remove_suffix(1);
    auto parsed = json::parse(answer, {});
    EXPECT_TRUE(parsed) << result.stdout_bytes << result.stderr_bytes;
    return parsed ? std::move(*parsed) : json::Value();
}

inline json::Value object(std::initializer_list<std::pair<std::string, json::Value>> members) {
    json::Object out;
    for (const auto& [key, value] : members) out.append_new(key, value);
    return json::Value(std::move(out));
}

inline json::Value strings(std::initializer_list<std::string> items) {
    json::Array out;
    for (const auto& item : items) out.push_back(json::Value(item));
    return json::Value(std::move(out));
}

// The `data` of a successful answer (a failed test otherwise).
inline json::Value data_of(const json::Value& response) {
    const json::Value* ok = response.find("ok");
    EXPECT_TRUE(ok && ok->is_bool() && ok->as_bool()) << *json::write(response);
    const json::Value* data = response.find("data");
    return data ? *data : json::Value();
}

inline std::string error_message(const json::Value& response) {
    const json::Value* message = response.at_pointer("/error/message");
    return message && message->is_string() ? message->as_string() : std::string("<no error>");
}

inline std::string text_at(const json::Value& value, std::string_view pointer) {
    const json::Value* found = value.at_pointer(pointer);
    return found && found->is_string() ? found->as_string() : std::string("<missing>");
}

}  // namespace ombly::git_test
