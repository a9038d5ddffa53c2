// Which built-in skipped names the local history keeps excluding once the user's ignore rules
// have had their say: a rule "!name" (or "!**/name/") brings a name back into the history.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ombly::local_history {

// The names that no pattern negates, in their given order. A pattern negates a name when it
// equals the name, or "**/" followed by the name and "/", with ASCII letters compared without
// case. `patterns` are the negating ignore rules with their "!" removed and surrounding white
// space trimmed; with none, every name stays.
std::vector<std::string_view> names_without_negation(std::span<const std::string_view> names,
                                                     const std::vector<std::string>& patterns);

}  // namespace ombly::local_history
