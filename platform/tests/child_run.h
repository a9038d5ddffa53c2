// Tests that need another identity or a private mount run their body in a forked child and
// read its exit status: 0 passed, kSkipped when the machine does not allow the setting, any
// other value names the check that failed. Header-only, for the tests of every layer.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ombly::platform::testing {

inline constexpr int kSkipped = 77;

// Runs `body` in a forked child and returns its exit status (the body returns it); a child
// ended by a signal answers 128 + the signal's number.
template <typename Body>
int in_child(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// CI runs as root, where mode bits prove nothing: the checks run as "nobody" (65534) without
// supplementary groups; kSkipped when the identity cannot be given up.
inline int as_unprivileged_user(const std::function<int()>& body) {
    return in_child([&] {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return kSkipped;
        return body();
    });
}

// A program run in a child process for tests that kill it part-way: its process id (or -1).
// A program that cannot be started ends with status 127.
inline pid_t start_program(const std::vector<std::string>& argv) {
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(arguments[0], arguments.data());
        ::_exit(127);
    }
    return pid;
}

// The child's wait status once it has ended, without waiting; nothing while it runs.
inline std::optional<int> ended_status(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    return std::nullopt;
}
// Waits for the child's end (after killing it at once when `kill_first`); its wait status, or
// nothing when it is not a child of this process.
inline std::optional<int> reap(pid_t pid, bool kill_first) {
    if (kill_first) ::kill(pid, SIGKILL);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return std::nullopt;
    return status;
}
// The exit code of a wait status, or nothing when a signal ended the child.
inline std::optional<int> exit_code_of(int status) {
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

// In a child: gives it a mount namespace of its own and mounts a small, empty tmpfs on
// `folder` ("size=1m" and the like in `options`), so the child sees another file system there.
// Without the right to a mount namespace, one inside a fresh user namespace is tried when
// `user_namespace_too`. False when the machine allows neither (the caller answers kSkipped).
inline bool mount_private_tmpfs(const std::string& folder, const std::string& options, bool user_namespace_too) {
    if (::unshare(CLONE_NEWNS) != 0 && (!user_namespace_too || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0))
        return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

}  // namespace ombly::platform::testing
