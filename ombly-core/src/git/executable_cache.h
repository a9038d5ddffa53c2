// The Git program each policy resolves to, remembered by the core so that a run does not walk
// PATH again. An entry is keyed by the configured path and the PATH it was found on, and is
// used only while it still names an executable file.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace ombly::git {

class ExecutableCache {
public:
    // The resolved configured path, else the first "git" on PATH; the configured text, else
    // "git", when nothing qualifies (and then nothing is remembered).
    std::string program_for(const std::optional<std::string>& configured);

private:
    using Key = std::pair<std::optional<std::string>, std::string>;

    std::mutex mutex_;
    std::map<Key, std::string> resolved_;
};

}  // namespace ombly::git
