// What every walk leaves out: version-control and build-output directories, operating-system
// litter, other workspace roots nested inside, and what the user chose to hide; with the
// negation syntax ("!name") that makes a built-in name visible again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ombly::files {

struct HiddenEntryFilter {
    std::vector<std::string> directory_names;  // a component equal to one (ASCII case ignored) hides
    std::vector<std::string> file_patterns;    // wildcard patterns; "x/", "x/*", "x/**" also hide dirs
    std::vector<std::string> nested_roots;     // absolute paths of other roots strictly inside

    friend bool operator==(const HiddenEntryFilter&, const HiddenEntryFilter&) = default;
};

HiddenEntryFilter resolve_hidden_entries(const std::vector<std::string>& directory_names,
                                         const std::vector<std::string>& file_patterns);
std::vector<std::string> negation_targets(const std::vector<std::string>& patterns);
bool is_negated(std::string_view name, const std::vector<std::string>& targets);
std::vector<std::string> normalize_name_list(const std::vector<std::string>& names);
// False when the changed path lies under a built-in hidden directory that is not negated.
bool is_path_relevant(std::string_view path, const std::vector<std::string>& file_patterns);
// The test the file watchers use on a path below a watched folder: false when a component of
// the relative path is a directory name that workspace walks skip and `reinclusions` does not
// name again. Only "/" separates its components.
bool relative_path_is_walkable(std::string_view relative, const std::vector<std::string>& reinclusions);
// The hidden directory names without the generated-output names, when `include_generated`.
std::vector<std::string> without_generated_directory_names(const std::vector<std::string>& names,
                                                           bool include_generated);

}  // namespace ombly::files

namespace ombly::search_index {
// True when the filter hides the relative path.
bool matches_patterns(const files::HiddenEntryFilter& filter, std::string_view relative, bool is_directory);
// The same test for an entry met while walking from the root: its ancestors have passed
// already, so only the entry's own name, and its own path as a directory, remain to test.
bool matches_walk_entry(const files::HiddenEntryFilter& filter, std::string_view relative, bool is_directory);
}  // namespace ombly::search_index
