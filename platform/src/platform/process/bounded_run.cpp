#include "platform/process/bounded_run.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <tuple>

#include "platform/process/input_file.h"
#include "platform/process/owned_process.h"

namespace ombly::platform {
namespace {

using Clock = std::chrono::steady_clock;

// One read takes what a full pipe holds (64 KiB on Linux).
constexpr std::size_t kReadSize = 65536;
constexpr int kReadsPerCycle = 8;
constexpr int kCycleMs = 10;
constexpr auto kPipeGrace = std::chrono::seconds(2);

BoundedRunFailure failure(BoundedRunFailure::Kind kind, std::optional<IoError> error = std::nullopt) {
    return BoundedRunFailure{kind, std::move(error)};
}

struct StreamState {
    OutputStream stream;
    int fd;
    std::string& captured;
    bool ended = false;
};

// Reads what the pipe holds now, at most 8 reads; never waits for more. `events` are what the
// last wait reported for the pipe (0 when unknown): once the writers are gone (POLLHUP) nothing
// more can arrive, so an empty pipe, or a read that left the buffer unfilled, is the end.
std::optional<BoundedRunFailure> drain(StreamState& state, std::array<char, kReadSize>& scratch,
                                       const BoundedRunHooks& hooks, std::size_t limit, short events) {
    const bool hung_up = (events & POLLHUP) != 0;
    if (hung_up && !(events & POLLIN)) {
        state.ended = true;
        return std::nullopt;
    }
    for (int attempt = 0; attempt < kReadsPerCycle; ++attempt) {
        const ssize_t n = ::read(state.fd, scratch.data(), scratch.size());
        if (n == 0) {
            state.ended = true;
            return std::nullopt;
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) return std::nullopt;
            if (errno == EPIPE) {
                state.ended = true;
                return std::nullopt;
            }
            return failure(BoundedRunFailure::Kind::Io, last_io_error());
        }
        const std::string_view chunk(scratch.data(), static_cast<std::size_t>(n));
        if (hooks.on_output) hooks.on_output(state.stream, chunk);
        if (state.captured.size() + chunk.size() > limit) return failure(BoundedRunFailure::Kind::OutputLimit);
        state.captured.append(chunk);
        if (hung_up && chunk.size() < scratch.size()) {
            state.ended = true;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// What the last wait found ready. A wait that timed out or failed marks everything, so that
// a slow cycle looks at every stream and the exit as before; a wait that woke for an event marks
// only what it saw, and the cycle makes no system calls for the rest.
struct Readiness {
    bool out = true;
    bool err = true;
    bool exit = true;
    short out_events = 0;
    short err_events = 0;
};

// Waits at most one cycle for output or the exit.
Readiness wait_for_activity(const StreamState& out, const StreamState& err, int exit_fd, bool exit_seen) {
    std::array<pollfd, 3> entries{};
    nfds_t count = 0;
    int out_at = -1, err_at = -1, exit_at = -1;
    if (!out.ended) out_at = static_cast<int>(count), entries[count++] = pollfd{out.fd, POLLIN, 0};
    if (!err.ended) err_at = static_cast<int>(count), entries[count++] = pollfd{err.fd, POLLIN, 0};
    if (!exit_seen) exit_at = static_cast<int>(count), entries[count++] = pollfd{exit_fd, POLLIN, 0};
    if (::poll(entries.data(), count, kCycleMs) <= 0) return Readiness{};
    const auto events = [&](int at) { return at >= 0 ? entries[static_cast<std::size_t>(at)].revents : short{0}; };
    return Readiness{events(out_at) != 0, events(err_at) != 0, events(exit_at) != 0, events(out_at), events(err_at)};
}

void run_cycles(OwnedProcess& process, const BoundedRunHooks& hooks, const BoundedRunLimits& limits,
                BoundedRunResult& result) {
    StreamState out{OutputStream::Stdout, process.stdout_pipe().get(), result.stdout_bytes};
    StreamState err{OutputStream::Stderr, process.stderr_pipe().get(), result.stderr_bytes};
    std::array<char, kReadSize> scratch;  // only the bytes each read fills are used
    Clock::time_point exit_time{};
    // Nothing can be ready before the first wait.
    Readiness ready{false, false, false};
    while (true) {
        if (hooks.on_cycle && !hooks.on_cycle()) {
            result.failure = failure(BoundedRunFailure::Kind::Cancelled);
            return;
        }
        const std::array<std::tuple<StreamState*, bool, short>, 2> streams{
            {{&out, ready.out, ready.out_events}, {&err, ready.err, ready.err_events}}};
        for (auto [state, flagged, events] : streams) {
            if (state->ended || !flagged) continue;
            if (auto failed = drain(*state, scratch, hooks, limits.output_limit, events)) {
                result.failure = std::move(failed);
                return;
            }
        }
        if (result.exit_seen) {
            if (out.ended && err.ended) return;
            if (Clock::now() - exit_time >= kPipeGrace) {
                result.failure = failure(BoundedRunFailure::Kind::Cleanup);
                return;
            }
        } else if (ready.exit) {
            auto exited = process.poll_exit();
            if (!exited) {
                result.failure = failure(BoundedRunFailure::Kind::Io, exited.error());
                return;
            }
            if (*exited) {
                result.exit_seen = true;
                result.exit_code = static_cast<std::uint32_t>(**exited);
                exit_time = Clock::now();
                if (out.ended && err.ended) return;
            }
        }
        ready = wait_for_activity(out, err, process.exit_fd(), result.exit_seen);
    }
}

}  // namespace

std::string BoundedRunFailure::text() const {
    using K = Kind;
    switch (kind) {
        case K::Start: return "Start " + (error ? error->describe() : std::string("()"));
        case K::Io: return "Io " + (error ? error->describe() : std::string("()"));
        case K::Cancelled: return "Cancelled";
        case K::OutputLimit: return "OutputLimit";
        case K::Cleanup: return "Cleanup";
    }
    return "Cleanup";
}

BoundedRunResult run_bounded(const Command& command, std::optional<std::span<const char>> input,
                             const BoundedRunHooks& hooks, const BoundedRunLimits& limits) {
    BoundedRunResult result;
    std::optional<InputFile> input_file;
    if (input) {
        auto created = InputFile::create(*input);
        if (!created) {
            result.failure = failure(BoundedRunFailure::Kind::Start, created.error());
            return result;
        }
        input_file.emplace(std::move(*created));
    }
    SpawnOptions options;
    if (input_file) options.stdin_fd = input_file->fd();
    auto spawned = OwnedProcess::spawn(command, options);
    if (!spawned) {
        result.failure = failure(BoundedRunFailure::Kind::Start, spawned.error());
        return result;
    }
    OwnedProcess process = std::move(*spawned);
    if (hooks.on_started) hooks.on_started();

    run_cycles(process, hooks, limits, result);

    if (!process.terminate_tree()) {
        result.failure = failure(BoundedRunFailure::Kind::Cleanup);
    } else if (!result.exit_seen && process.reaped_status()) {
        result.exit_seen = true;
        result.exit_code = static_cast<std::uint32_t>(*process.reaped_status());
    }
    if (!result.exit_seen) {
        if (auto exited = process.poll_exit(); exited && *exited) {
            result.exit_seen = true;
            result.exit_code = static_cast<std::uint32_t>(**exited);
        }
    }
    return result;
}

}  // namespace ombly::platform
