// A child process owned together with everything it starts. The child becomes the leader of a
// new session and process group before it runs its program, so the whole tree is reachable
// through the group id; the leader is never reaped before its group has been killed, so the
// group id cannot be reused while we still signal it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <utility>

#include "platform/process/command.h"
#include "platform/process/io_error.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform {

enum class StdinMode { Null, Pipe };

struct SpawnOptions {
    StdinMode stdin_mode = StdinMode::Null;
    // When valid, standard input is read from this descriptor instead (for example a file).
    int stdin_fd = -1;
    bool capture_output = true;  // false: standard output and error go to the null device
};

class OwnedProcess {
public:
    // Starts `command` in a new process group; the child's signal mask and dispositions are
    // reset and no descriptor but its three standard streams is inherited.
    static IoResult<OwnedProcess> spawn(const Command& command, const SpawnOptions& options);

    OwnedProcess(OwnedProcess&& other) noexcept
        : pid_(std::exchange(other.pid_, -1)),
          pidfd_(std::move(other.pidfd_)),
          stdin_(std::move(other.stdin_)),
          stdout_(std::move(other.stdout_)),
          stderr_(std::move(other.stderr_)),
          terminated_(other.terminated_),
          reaped_(other.reaped_),
          reaped_status_(other.reaped_status_),
          exit_status_(other.exit_status_) {}
    OwnedProcess& operator=(OwnedProcess&&) = delete;
    OwnedProcess(const OwnedProcess&) = delete;
    OwnedProcess& operator=(const OwnedProcess&) = delete;
    // Ends the tree (when not done yet) and reaps the leader.
    ~OwnedProcess();

    pid_t pid() const { return pid_; }
    // Becomes readable when the leader has exited.
    int exit_fd() const { return pidfd_.get(); }
    UniqueFd& stdin_pipe() { return stdin_; }
    UniqueFd& stdout_pipe() { return stdout_; }
    UniqueFd& stderr_pipe() { return stderr_; }

    // The leader's exit status without waiting and without reaping it: none while it runs.
    // An exit by signal N reads 128 + N.
    IoResult<std::optional<int>> poll_exit();

    // Waits up to `limit` for the leader to exit (without reaping it); its status, or none.
    IoResult<std::optional<int>> wait_for_exit(std::chrono::milliseconds limit);

    // Kills the leader alone (not its group) and waits up to 2 seconds for it to end; a kill
    // failure is reported as a clean-up failure, only a failed wait is returned.
    IoStatus kill_leader();

    // Kills the whole group and waits up to 2 seconds for the leader; after 0.5 seconds the
    // leader is killed directly once more. True when the leader is confirmed ended (then it
    // has been reaped); false otherwise.
    bool terminate_tree();
    bool terminated() const { return terminated_; }
    // The exit status seen by terminate_tree before it reaped the leader.
    std::optional<int> reaped_status() const { return reaped_status_; }

private:
    OwnedProcess(pid_t pid, UniqueFd pidfd) : pid_(pid), pidfd_(std::move(pidfd)) {}
    void reap();

    pid_t pid_ = -1;
    UniqueFd pidfd_;
    UniqueFd stdin_;
    UniqueFd stdout_;
    UniqueFd stderr_;
    bool terminated_ = false;
    bool reaped_ = false;
    std::optional<int> reaped_status_;
    // The leader's exit as poll_exit or wait_for_exit last saw it (not reaped yet).
    std::optional<int> exit_status_;
};

// Sends SIGKILL to every process of the group and waits until none is left running (killed
// members not yet reaped by their parent count as gone) or `limit` passes: "Processes of the tree are still running after they were told to end" (TimedOut).
IoStatus terminate_group_tree(pid_t group, std::chrono::milliseconds limit);
// Sends SIGKILL to every process of the group without waiting.
IoStatus terminate_group(pid_t group);

}  // namespace ombly::platform
