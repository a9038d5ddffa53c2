#include "java/class_declaration_names.h"

#include <re2/re2.h>

#include <array>

namespace ombly::java {

std::vector<std::pair<std::size_t, std::string>> class_declaration_names(const re2::RE2& pattern, std::string_view text) {
    std::vector<std::pair<std::size_t, std::string>> names;
    if (!pattern.ok() || pattern.NumberOfCapturingGroups() < 1) return names;
    const re2::StringPiece whole(text.data(), text.size());
    std::array<re2::StringPiece, 2> groups{};
    std::size_t position = 0;
    // Every round moves `position` forward, so the loop ends after at most text.size() + 1 rounds.
    while (position <= text.size() &&
           pattern.Match(whole, position, text.size(), RE2::UNANCHORED, groups.data(), static_cast<int>(groups.size()))) {
        const std::size_t start = static_cast<std::size_t>(groups[0].data() - text.data());
        const std::size_t end = start + groups[0].size();
        if (groups[1].data() != nullptr) names.emplace_back(start, std::string(groups[1].data(), groups[1].size()));
        position = end > start ? end : end + 1;
    }
    return names;
}

}  // namespace ombly::java
