#include "local_history/negated_skipped_names.h"

#include "workspace/hidden_entries.h"

namespace ombly::local_history {

std::vector<std::string_view> names_without_negation(std::span<const std::string_view> names,
                                                     const std::vector<std::string>& patterns) {
    std::vector<std::string_view> kept;
    for (const std::string_view name : names) {
        // The workspace walk reads the same negation rules; sharing its test keeps the two alike.
        if (!files::is_negated(name, patterns)) kept.push_back(name);
    }
    return kept;
}

}  // namespace ombly::local_history
