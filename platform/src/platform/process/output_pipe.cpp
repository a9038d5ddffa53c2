#include "platform/process/output_pipe.h"

#include <cstring>

namespace ombly::platform {

bool OutputLineReader::has_buffered_line() const {
    return at_ < filled_ && std::memchr(buffer_.data() + at_, '\n', filled_ - at_) != nullptr;
}

IoResult<std::optional<std::string>> OutputLineReader::next_line() {
    std::string line;
    while (true) {
        if (at_ == filled_) {
            auto count = pipe_.read_some(buffer_);
            if (!count) return fail(std::move(count).error());
            if (*count == 0) {
                if (line.empty()) return std::optional<std::string>();
                return std::optional<std::string>(std::move(line));
            }
            at_ = 0;
            filled_ = *count;
        }
        const char* begin = buffer_.data() + at_;
        const char* end = buffer_.data() + filled_;
        const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        if (feed) {
            line.append(begin, feed + 1);
            at_ += static_cast<std::size_t>(feed - begin) + 1;
            return std::optional<std::string>(std::move(line));
        }
        line.append(begin, end);
        at_ = filled_;
    }
}

}  // namespace ombly::platform
