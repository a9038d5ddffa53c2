// Open requests from the command line: this process's own arguments and those that later
// starts hand over, kept in order until the UI takes them.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace ombly::desktop {

// Nothing for an option ("-..."); {"kind":"web","url"} for http(s) URLs; otherwise
// {"kind":"path","path","is_directory"}. A relative path is taken relative to `working_dir`,
// the directory the start that passed it ran in.
std::optional<json::Value> parse_cli_open_request(const std::string& argument,
                                                  const std::filesystem::path& working_dir);

class PendingCliOpenRequests {
public:
    // `arguments` without the program path.
    void queue(const std::vector<std::string>& arguments, const std::filesystem::path& working_dir);
    // Every queued request, in order; the list is empty afterwards.
    std::vector<json::Value> take();

private:
    std::mutex mutex_;
    std::vector<json::Value> requests_;
};

}  // namespace ombly::desktop
