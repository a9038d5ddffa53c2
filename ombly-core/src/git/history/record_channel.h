// The hand-over between a history stream's standard-output reader and the page reader: a
// queue that holds at most one message, so Git's output is consumed only as fast as pages are
// read. A message carries the records that one read of the reader's 8 KiB buffer completed,
// so a session holds at most about one buffer of records however long the history is, and
// the two threads meet once per buffer rather than once per record.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ombly::git::history {

struct RecordLines {
    std::vector<std::string> texts;  // in output order, each without its line end
};
struct ReadFailed {
    std::string text;
};
struct StreamEnded {};

using ReaderMessage = std::variant<RecordLines, ReadFailed, StreamEnded>;

class RecordChannel {
public:
    // Blocks while a message waits; false once the receiving side has gone.
    bool send(ReaderMessage message);
    // A message, or none when nothing came within `wait`. `closed` is set when the sender has
    // gone and nothing is left.
    std::optional<ReaderMessage> receive(std::chrono::milliseconds wait, bool& closed);
    void close_sender();
    void close_receiver();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<ReaderMessage> slot_;
    bool sender_open_ = true;
    bool receiver_open_ = true;
};

}  // namespace ombly::git::history
