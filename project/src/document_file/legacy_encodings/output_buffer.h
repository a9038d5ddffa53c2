// The converters' output: written through a pointer into room made ahead, so that a
// character costs no capacity check and no call of its own. Grows by half when short.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace ombly::project::legacy {

class OutputBuffer {
public:
    explicit OutputBuffer(std::size_t expected) { bytes_.resize(expected + kSlack); }

    // Room for `count` bytes at the end; `commit` then says how many were written.
    char* room(std::size_t count) {
        if (used_ + count > bytes_.size()) bytes_.resize(std::max(bytes_.size() + bytes_.size() / 2, used_ + count + kSlack));
        return bytes_.data() + used_;
    }
    void commit(std::size_t count) { used_ += count; }

    void append(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        commit(text.size());
    }

    std::string take() && {
        bytes_.resize(used_);
        return std::move(bytes_);
    }

private:
    static constexpr std::size_t kSlack = 64;
    std::string bytes_;
    std::size_t used_ = 0;
};

}  // namespace ombly::project::legacy
