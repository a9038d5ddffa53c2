#include "document_file/legacy_encodings/reverse_index.h"

#include <algorithm>

namespace ombly::project::legacy {

ReverseIndex::ReverseIndex(std::span<const char16_t> index, Rules rules) { build(index, rules); }

ReverseIndex::ReverseIndex(std::span<const char32_t> index, Rules rules) { build(index, rules); }

template <typename CodePoint>
void ReverseIndex::build(std::span<const CodePoint> index, const Rules& rules) {
    bmp_.assign(0x10000, 0);
    for (std::uint32_t pointer = 0; pointer < index.size(); ++pointer) {
        const char32_t code_point = index[pointer];
        if (code_point == 0 || (pointer >= rules.skip_begin && pointer < rules.skip_end)) continue;
        const bool last_wins = std::ranges::find(rules.last_pointer_wins, code_point) != rules.last_pointer_wins.end();
        if (code_point < 0x10000) {
            if (bmp_[code_point] == 0 || last_wins) bmp_[code_point] = static_cast<std::uint16_t>(pointer + 1);
        } else {
            astral_.emplace_back(code_point, pointer);
        }
    }
    // Stable, so that among equal code points the first pointer comes first.
    std::ranges::stable_sort(astral_, {}, &std::pair<char32_t, std::uint32_t>::first);
}

void ReverseIndex::assign(char32_t code_point, std::uint32_t pointer) {
    if (code_point < 0x10000) {
        bmp_[code_point] = static_cast<std::uint16_t>(pointer + 1);
        return;
    }
    const auto at = std::ranges::lower_bound(astral_, code_point, {}, &std::pair<char32_t, std::uint32_t>::first);
    astral_.insert(at, {code_point, pointer});
}

std::uint32_t ReverseIndex::astral_pointer(char32_t code_point) const {
    const auto at = std::ranges::lower_bound(astral_, code_point, {}, &std::pair<char32_t, std::uint32_t>::first);
    if (at == astral_.end() || at->first != code_point) return kNone;
    return at->second;
}

}  // namespace ombly::project::legacy
