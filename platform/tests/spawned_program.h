// Tests' child programs started directly (no process group of their own, unlike the owned
// process of the platform library), with standard output into a fresh file, bounded waits and
// a kill when the owner ends first. Also: this process's environment and a shell command's
// output, for tests that compare what children see.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace ombly::platform::testing {

// "NAME=value" for every variable of this process.
inline std::vector<std::string> current_environment() {
    std::vector<std::string> out;
    for (char** entry = environ; *entry != nullptr; ++entry) out.emplace_back(*entry);
    return out;
}

class SpawnedProgram {
public:
    // Starts arguments[0] (a path); its standard output goes to a new file made from
    // `stdout_pattern` (ending in "XXXXXX"). `working_dir` empty: this process's own.
    SpawnedProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   std::string stdout_pattern, const std::string& working_dir) {
        const int out_fd = ::mkstemp(stdout_pattern.data());
        stdout_path_ = stdout_pattern;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
        if (!working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
        std::vector<std::string> args = arguments;
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = environment;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out_fd);
    }
    ~SpawnedProgram() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        std::remove(stdout_path_.c_str());
    }
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;

    // The exit status (128 + N for signal N), or nothing when the program did not end in time
    // (it is killed then).
    std::optional<int> wait(std::chrono::milliseconds limit) {
        if (status_) return status_;
        if (pid_ <= 0) return std::nullopt;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return status_;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                status_ = -1;
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    long id() const { return static_cast<long>(pid_); }
    const std::string& stdout_path() const { return stdout_path_; }

private:
    pid_t pid_ = -1;
    std::string stdout_path_;
    std::optional<int> status_;
};

// Runs a command line through the shell; its exit status (-1 when it did not exit) and output.
inline std::pair<int, std::string> run_shell_command(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace ombly::platform::testing
