// Reading one output pipe of an owned process to its end, on a thread that does nothing else:
// reads block until output arrives (the spawn hands the pipes over non-blocking, for runs that
// watch both streams in one poll set), interrupted reads are retried, and a read of nothing is
// the end of the output. A read blocked here ends when the process tree ends, since ending the
// tree closes the pipe's other end. Whoever consumes what such a thread hands over checks the
// operation's cancellation; the reading thread itself only needs the tree to end.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "platform/process/io_error.h"
#include "platform/process/unique_fd.h"

namespace ombly::platform {

class OutputPipe {
public:
    // Takes one of a process's output pipes (`OwnedProcess::stdout_pipe()` or `stderr_pipe()`).
    explicit OutputPipe(UniqueFd pipe);

    // Up to `buffer.size()` bytes as they arrive; 0 at the end of the output.
    IoResult<std::size_t> read_some(std::span<char> buffer);
    void close() { pipe_.reset(); }

private:
    UniqueFd pipe_;
};

inline constexpr std::size_t kOutputLineBuffer = 8192;

// The lines of an output pipe, read through one buffer of `kOutputLineBuffer` bytes. A line has
// no length limit of its own.
class OutputLineReader {
public:
    explicit OutputLineReader(OutputPipe& pipe) : pipe_(pipe) {}

    // Whether a whole line already waits in the buffer, so that the next line needs no read.
    bool has_buffered_line() const;
    // The next line with its line feed, or the rest of the output when it does not end in one;
    // none at the end of the output.
    IoResult<std::optional<std::string>> next_line();

private:
    OutputPipe& pipe_;
    std::array<char, kOutputLineBuffer> buffer_{};
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace ombly::platform
