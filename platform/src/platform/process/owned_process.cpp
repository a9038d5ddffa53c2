#include "platform/process/owned_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/cleanup_failures.h"
#include "platform/process/system_text.h"

extern char** environ;

namespace ombly::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTerminateLimit = std::chrono::seconds(2);
constexpr auto kEscalateAfter = std::chrono::milliseconds(500);
constexpr int kPollSliceMs = 10;

// Whether the command sets or removes `name`.
bool set_by_command(const Command& command, std::string_view name) {
    for (const auto& setting : command.environment) {
        if (setting.first == name) return true;
    }
    return false;
}

// The entries the command's own settings add: a name in the order of its first setting, with
// the value of its last; removed names add nothing.
std::vector<std::string> command_environment(const Command& command) {
    std::vector<std::string> entries;
    const auto& settings = command.environment;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const std::string& name = settings[i].first;
        const auto earlier = std::find_if(settings.begin(), settings.begin() + static_cast<std::ptrdiff_t>(i),
                                          [&](const auto& setting) { return setting.first == name; });
        if (earlier != settings.begin() + static_cast<std::ptrdiff_t>(i)) continue;
        const std::optional<std::string>& value = *command.find_env(name);
        if (value) entries.push_back(name + "=" + *value);
    }
    return entries;
}

// The child's environment: ours, with the command's settings applied in order. Inherited
// entries are passed as they stand (a C string holds no NUL, so only the command's own entries
// need the check); the pointers stay valid because the C library never frees an entry.
std::vector<char*> child_environment(std::vector<std::string>& own_entries, const Command& command) {
    std::vector<char*> envp;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        if (set_by_command(command, text.substr(0, text.find('=')))) continue;
        envp.push_back(*entry);
    }
    for (std::string& entry : own_entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    return envp;
}

// Every text the child receives from the command, before any of it becomes a C string.
IoStatus check_command_texts(const Command& command, const std::vector<std::string>& environment) {
    if (auto checked = check_system_text(command.program); !checked) return checked;
    for (const std::string& argument : command.arguments) {
        if (auto checked = check_system_text(argument, SystemTextRole::Argument); !checked) return checked;
    }
    if (command.working_directory) {
        if (auto checked = check_system_text(*command.working_directory); !checked) return checked;
    }
    for (const std::string& entry : environment) {
        if (auto checked = check_system_text(entry, SystemTextRole::Environment); !checked) return checked;
    }
    return Ok{};
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    out.reserve(texts.size() + 1);
    for (std::string& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

struct SpawnAttributes {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnAttributes() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnAttributes() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

IoResult<std::pair<UniqueFd, UniqueFd>> make_pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return fail(last_io_error());
    return std::pair{UniqueFd(ends[0]), UniqueFd(ends[1])};
}

// For our end of a pipe just made: it carries no status flag but close-on-exec (a descriptor
// flag), so setting the one flag needs no read of the others first.
IoStatus set_non_blocking(int fd) {
    if (::fcntl(fd, F_SETFL, O_NONBLOCK) != 0) return fail(last_io_error());
    return Ok{};
}

int pidfd_open(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

void report_kill_failure(int error_number) {
    // The process being gone already, or an argument the kernel refuses, is no clean-up fault.
    if (error_number == ESRCH || error_number == EINVAL) return;
    emit_cleanup_failure("process_kill", io_error_from_errno(error_number));
}

void kill_group(pid_t group) {
    if (::kill(-group, SIGKILL) != 0) report_kill_failure(errno);
}

// Waits up to `ms` for `fd` to become readable.
void wait_readable(int fd, int ms) {
    pollfd entry{fd, POLLIN, 0};
    ::poll(&entry, 1, ms);
}

// Whether any process of the group is still running. A killed member that its parent has not
// reaped yet is a zombie: it still counts for kill(-group, 0) but runs nothing, so the process
// table is read instead.
bool group_has_live_members(pid_t group) {
    if (::kill(-group, 0) != 0) return errno != ESRCH;
    DIR* proc = ::opendir("/proc");
    if (!proc) return true;
    bool live = false;
    while (dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // After "pid (name) ": the state, the parent and the process group.
        const auto close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size()) continue;
        std::istringstream fields(line.substr(close + 2));
        char state = 0;
        long parent = 0;
        long process_group = 0;
        if (!(fields >> state >> parent >> process_group)) continue;
        if (process_group == group && state != 'Z' && state != 'X') {
            live = true;
            break;
        }
    }
    ::closedir(proc);
    return live;
}

}  // namespace

IoResult<OwnedProcess> OwnedProcess::spawn(const Command& command, const SpawnOptions& options) {
    std::vector<std::string> env_texts = command_environment(command);
    if (auto checked = check_command_texts(command, env_texts); !checked) return fail(std::move(checked).error());
    SpawnAttributes spawn;
    sigset_t empty_mask;
    sigset_t all_signals;
    sigemptyset(&empty_mask);
    sigfillset(&all_signals);
    posix_spawnattr_setsigmask(&spawn.attr, &empty_mask);
    posix_spawnattr_setsigdefault(&spawn.attr, &all_signals);
    posix_spawnattr_setflags(&spawn.attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    UniqueFd null_device(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!null_device.valid()) return fail(last_io_error());

    UniqueFd stdin_parent;
    UniqueFd stdin_child;
    if (options.stdin_fd >= 0) {
        posix_spawn_file_actions_adddup2(&spawn.actions, options.stdin_fd, 0);
    } else if (options.stdin_mode == StdinMode::Pipe) {
        auto ends = make_pipe();
        if (!ends) return fail(ends.error());
        stdin_child = std::move(ends->first);
        stdin_parent = std::move(ends->second);
        posix_spawn_file_actions_adddup2(&spawn.actions, stdin_child.get(), 0);
    } else {
        posix_spawn_file_actions_adddup2(&spawn.actions, null_device.get(), 0);
    }

    UniqueFd out_parent, out_child, err_parent, err_child;
    if (options.capture_output) {
        auto out = make_pipe();
        if (!out) return fail(out.error());
        auto err = make_pipe();
        if (!err) return fail(err.error());
        out_parent = std::move(out->first), out_child = std::move(out->second);
        err_parent = std::move(err->first), err_child = std::move(err->second);
        posix_spawn_file_actions_adddup2(&spawn.actions, out_child.get(), 1);
        posix_spawn_file_actions_adddup2(&spawn.actions, err_child.get(), 2);
    } else {
        posix_spawn_file_actions_adddup2(&spawn.actions, null_device.get(), 1);
        posix_spawn_file_actions_adddup2(&spawn.actions, null_device.get(), 2);
    }
    // Nothing of ours but the three streams reaches the child, whatever a library opened
    // without close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&spawn.actions, 3);
    if (command.working_directory) {
        posix_spawn_file_actions_addchdir_np(&spawn.actions, command.working_directory->c_str());
    }

    std::vector<std::string> argv_texts;
    argv_texts.push_back(command.program);
    argv_texts.insert(argv_texts.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv = pointers(argv_texts);
    std::vector<char*> envp = child_environment(env_texts, command);

    pid_t pid = -1;
    const bool search = command.program.find('/') == std::string::npos;
    const int status = search ? ::posix_spawnp(&pid, command.program.c_str(), &spawn.actions, &spawn.attr,
                                               argv.data(), envp.data())
                              : ::posix_spawn(&pid, command.program.c_str(), &spawn.actions, &spawn.attr,
                                              argv.data(), envp.data());
    if (status != 0) return fail(io_error_from_errno(status));

    UniqueFd pidfd(pidfd_open(pid));
    if (!pidfd.valid()) {
        const IoError error = last_io_error();
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return fail(error);
    }
    OwnedProcess process(pid, std::move(pidfd));
    for (UniqueFd* end : {&out_parent, &err_parent, &stdin_parent}) {
        if (!end->valid()) continue;
        if (auto made = set_non_blocking(end->get()); !made) return fail(made.error());
    }
    process.stdin_ = std::move(stdin_parent);
    process.stdout_ = std::move(out_parent);
    process.stderr_ = std::move(err_parent);
    return process;
}

OwnedProcess::~OwnedProcess() {
    if (pid_ < 0) return;
    if (!terminated_) terminate_tree();
    if (!reaped_) {
        siginfo_t info{};
        if (::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd_.get()), &info, WEXITED | WNOHANG) == 0 &&
            info.si_pid != 0) {
            reaped_ = true;
        }
    }
}

IoResult<std::optional<int>> OwnedProcess::poll_exit() {
    siginfo_t info{};
    if (::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd_.get()), &info,
                 WEXITED | WNOHANG | WNOWAIT) != 0) {
        return fail(last_io_error());
    }
    if (info.si_pid == 0) return std::optional<int>{};
    exit_status_ = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
    return exit_status_;
}

void OwnedProcess::reap() {
    siginfo_t info{};
    while (::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd_.get()), &info, WEXITED) != 0 &&
           errno == EINTR) {
    }
    reaped_ = true;
}

IoResult<std::optional<int>> OwnedProcess::wait_for_exit(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (true) {
        auto exited = poll_exit();
        if (!exited || *exited) return exited;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return exited;
        wait_readable(pidfd_.get(), static_cast<int>(std::min<std::int64_t>(left.count(), 1000)));
    }
}

IoStatus OwnedProcess::kill_leader() {
    if (::kill(pid_, SIGKILL) != 0) report_kill_failure(errno);
    auto exited = wait_for_exit(std::chrono::duration_cast<std::chrono::milliseconds>(kTerminateLimit));
    if (!exited) return fail(exited.error());
    return Ok{};
}

bool OwnedProcess::terminate_tree() {
    if (terminated_) return true;
    if (pid_ < 0 || reaped_) return false;
    if (exit_status_) {
        // The leader has exited and is not reaped, so the group id is still ours: one kill
        // ends whatever it left running, then the leader is reaped.
        kill_group(pid_);
        reaped_status_ = exit_status_;
        reap();
        terminated_ = true;
        return true;
    }
    kill_group(pid_);
    const auto start = Clock::now();
    const auto deadline = start + kTerminateLimit;
    bool escalated = false;
    while (Clock::now() < deadline) {
        auto exited = poll_exit();
        if (!exited) return false;
        if (*exited) {
            // The leader is a zombie now, so the group id is still ours: end whatever it
            // started while it was ending, then reap it.
            kill_group(pid_);
            reaped_status_ = *exited;
            reap();
            terminated_ = true;
            return true;
        }
        if (!escalated && Clock::now() - start >= kEscalateAfter) {
            kill_group(pid_);
            if (::kill(pid_, SIGKILL) != 0) report_kill_failure(errno);
            escalated = true;
        }
        wait_readable(pidfd_.get(), kPollSliceMs);
    }
    return false;
}

IoStatus terminate_group(pid_t group) {
    if (::kill(-group, SIGKILL) != 0 && errno != ESRCH) return fail(last_io_error());
    return Ok{};
}

IoStatus terminate_group_tree(pid_t group, std::chrono::milliseconds limit) {
    if (auto killed = terminate_group(group); !killed) return killed;
    const auto deadline = Clock::now() + limit;
    while (true) {
        if (!group_has_live_members(group)) return Ok{};
        if (Clock::now() >= deadline) {
            return fail(io_error(IoErrorKind::TimedOut,
                                 "Processes of the tree are still running after they were told to end"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollSliceMs));
    }
}

}  // namespace ombly::platform
