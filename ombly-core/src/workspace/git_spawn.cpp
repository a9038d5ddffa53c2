#include "workspace/git_spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/unique_fd.h"
#include "protocol/cancellation.h"

extern char** environ;

namespace ombly::indexing {

namespace {

using platform::fs::UniqueFd;

struct Pipe {
    UniqueFd read, write;
};

// Standard input goes over a socket pair so that writes can refuse SIGPIPE (MSG_NOSIGNAL)
// when git exits without reading everything.
bool make_socket_pipe(Pipe& pipe) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
    ::shutdown(fds[0], SHUT_WR);
    ::shutdown(fds[1], SHUT_RD);
    pipe.read = UniqueFd(fds[0]);
    pipe.write = UniqueFd(fds[1]);
    return true;
}

bool make_pipe(Pipe& pipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    pipe.read = UniqueFd(fds[0]);
    pipe.write = UniqueFd(fds[1]);
    return true;
}

// Owns the child: kills and reaps it unless it was reaped already.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    int wait() {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
};

}  // namespace

CoreResult<GitRun> run_git(const std::string& directory, const std::vector<std::string>& arguments,
                           std::string_view input) {
    Pipe in, out;
    if (!make_socket_pipe(in) || !make_pipe(out)) {
        return fail(CoreError::make(CoreErrorCode::ProcessStartFailed, "Could not start git"));
    }
    UniqueFd null_fd(::open("/dev/null", O_WRONLY | O_CLOEXEC));

    std::vector<std::string> argv_text{"git", "-c", "core.fsmonitor=false"};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, out.write.get(), 1);
    if (null_fd.valid()) posix_spawn_file_actions_adddup2(&actions, null_fd.get(), 2);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    Child child;
    const int spawned = ::posix_spawnp(&child.pid, "git", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        child.pid = -1;
        return fail(CoreError::make(CoreErrorCode::ProcessStartFailed, "Could not start git"));
    }
    in.read.reset();
    out.write.reset();
    if (input.empty()) in.write.reset();

    GitRun run;
    std::size_t fed = 0;
    char buffer[65536];
    while (out.read.valid()) {
        if (auto check = cancellation::check_current_operation(); !check) return fail(std::move(check).error());
        pollfd fds[2] = {{out.read.get(), POLLIN, 0}, {in.write.valid() ? in.write.get() : -1, POLLOUT, 0}};
        if (::poll(fds, 2, 50) < 0 && errno != EINTR) break;
        if (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
            const ssize_t n = ::send(in.write.get(), input.data() + fed, input.size() - fed, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) fed += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EAGAIN) || fed == input.size()) in.write.reset();
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::read(out.read.get(), buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                out.read.reset();
            } else if (n > 0 && run.output.size() < kGitCaptureLimit) {
                run.output.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), kGitCaptureLimit - run.output.size()));
            }
        }
    }
    in.write.reset();
    run.exit_code = child.wait();
    return run;
}

}  // namespace ombly::indexing
