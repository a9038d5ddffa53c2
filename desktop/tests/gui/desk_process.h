// Running ombly_desk as a child process in a private set of per-user folders, with bounded
// waits for what it writes and for its end.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ombly::platform::testing {
class SpawnedProgram;
}  // namespace ombly::platform::testing

namespace ombly::desktop::testing {

struct DeskHome {
    DeskHome();
    ~DeskHome();
    std::filesystem::path root;
    std::filesystem::path config, data, runtime;
    // The environment for a child: this one with the per-user folders replaced.
    std::vector<std::string> environment(const std::map<std::string, std::string>& extra = {},
                                         const std::vector<std::string>& drop = {}) const;
};

class DeskProcess {
public:
    DeskProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                const std::filesystem::path& working_dir = {});
    ~DeskProcess();
    // The exit status, or nothing when the process did not end in time (it is killed then).
    std::optional<int> wait(std::chrono::milliseconds limit);
    std::string standard_output() const;
    long pid() const;

private:
    std::unique_ptr<platform::testing::SpawnedProgram> program_;
};

// Waits until `file` exists and answers its content.
std::optional<std::string> wait_for_file(const std::filesystem::path& file, std::chrono::milliseconds limit);

// Runs a command line through the shell and answers its standard output and status.
std::pair<int, std::string> run_command(const std::string& command);

// The environment texts ("NAME=value") of every descendant of `pid`.
std::vector<std::vector<std::string>> descendant_environments(long pid);

// Asks the X window titled exactly `title` to close, as a window manager's close button does.
bool request_window_close(const std::string& title);

}  // namespace ombly::desktop::testing
