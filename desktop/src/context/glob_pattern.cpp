#include "context/glob_pattern.h"

#include <vector>

namespace ombly::desktop {

Result<GlobPattern, std::string> GlobPattern::compile(std::string_view text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '*' && text[i + 1] == '*' && text[i + 2] == '*')
            return fail("invalid glob pattern `" + std::string(text) + "`: three asterisks");
    return GlobPattern(std::string(text));
}

bool GlobPattern::matches(std::string_view subject) const {
    // table[i][j]: the pattern from i matches the subject from j.
    const std::string_view p = text_;
    const std::size_t n = p.size(), m = subject.size();
    std::vector<std::vector<char>> table(n + 1, std::vector<char>(m + 1, 0));
    table[n][m] = 1;
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m + 1; j-- > 0;) {
            const bool more = j < m;
            bool match = false;
            if (p[i] == '*' && i + 1 < n && p[i + 1] == '*') {
                match = table[i + 2][j] || (more && table[i][j + 1]);
            } else if (p[i] == '*') {
                match = table[i + 1][j] || (more && subject[j] != '/' && table[i][j + 1]);
            } else if (p[i] == '?') {
                match = more && subject[j] != '/' && table[i + 1][j + 1];
            } else {
                match = more && subject[j] == p[i] && table[i + 1][j + 1];
            }
            table[i][j] = match;
        }
    }
    return table[0][0];
}

}  // namespace ombly::desktop
