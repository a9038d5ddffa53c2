// The encoders' way back through an index table: code point to pointer. Code points of the
// Basic Multilingual Plane are looked up directly in a table of 65,536 entries; the few
// above it by binary search. Built once per encoding, on first use.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace ombly::project::legacy {

// Which pointers an encoder may answer with. By default a code point that several pointers
// give maps back to the first of them.
struct ReverseIndexRules {
    std::uint32_t skip_begin = 0;  // pointers in [skip_begin, skip_end) are never answered
    std::uint32_t skip_end = 0;
    std::span<const char32_t> last_pointer_wins;  // code points that map back to their last pointer
};

class ReverseIndex {
public:
    using Rules = ReverseIndexRules;

    explicit ReverseIndex(std::span<const char16_t> index, Rules rules = Rules());
    explicit ReverseIndex(std::span<const char32_t> index, Rules rules = Rules());

    // Adds a mapping that the index does not hold (an encoder's own extra rows).
    void assign(char32_t code_point, std::uint32_t pointer);

    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    // The pointer of `code_point`, or kNone. A plain value, not an optional: this runs once
    // per character of a save.
    std::uint32_t pointer(char32_t code_point) const {
        if (code_point < 0x10000) return static_cast<std::uint32_t>(bmp_[code_point]) - 1u;  // 0 wraps to kNone
        return astral_pointer(code_point);
    }

private:
    template <typename CodePoint>
    void build(std::span<const CodePoint> index, const Rules& rules);
    std::uint32_t astral_pointer(char32_t code_point) const;

    std::vector<std::uint16_t> bmp_;  // pointer + 1; 0 where the code point has none
    std::vector<std::pair<char32_t, std::uint32_t>> astral_;  // sorted by code point
};

}  // namespace ombly::project::legacy
