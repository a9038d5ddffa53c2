#include "shell/pending_cli_open_requests.h"

#include <system_error>
#include <utility>

namespace ombly::desktop {

std::optional<json::Value> parse_cli_open_request(const std::string& argument,
                                                  const std::filesystem::path& working_dir) {
    if (argument.empty() || argument.front() == '-') return std::nullopt;
    json::Object request;
    if (argument.rfind("http://", 0) == 0 || argument.rfind("https://", 0) == 0) {
        request.append_new("kind", "web");
        request.append_new("url", argument);
        return json::Value(std::move(request));
    }
    std::filesystem::path path(argument);
    if (path.is_relative() && !working_dir.empty()) path = (working_dir / path).lexically_normal();
    std::error_code error;
    const bool directory = std::filesystem::is_directory(path, error);
    request.append_new("kind", "path");
    request.append_new("path", path.string());
    request.append_new("is_directory", directory && !error);
    return json::Value(std::move(request));
}

void PendingCliOpenRequests::queue(const std::vector<std::string>& arguments, const std::filesystem::path& working_dir) {
    std::vector<json::Value> parsed;
    for (const std::string& argument : arguments)
        if (auto request = parse_cli_open_request(argument, working_dir)) parsed.push_back(std::move(*request));
    std::lock_guard lock(mutex_);
    for (json::Value& request : parsed) requests_.push_back(std::move(request));
}

std::vector<json::Value> PendingCliOpenRequests::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(requests_, {});
}

}  // namespace ombly::desktop
