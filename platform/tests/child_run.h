// Tests that need another identity or a private mount run their body in a forked child and
// read its exit status: 0 passed, kSkipped when the machine does not allow the setting, any
// other value names the check that failed. Header-only, for the tests of every layer.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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

}  // namespace ombly::platform::testing
