// Tests that need another identity or a private mount run their body in a forked child and
// read its exit status: 0 passed, kSkipped when the machine does not allow the setting, any
// other value names the check that failed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace ombly::project::testing {

inline constexpr int kSkipped = 77;

// Runs `body` in a forked child and returns its exit status (the body returns it).
template <typename Body>
int in_child(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// CI runs as root, where mode bits prove nothing: the checks run under an unprivileged id.
inline int as_unprivileged_user(const std::function<int()>& body) {
    return in_child([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kSkipped;
        return body();
    });
}

}  // namespace ombly::project::testing
