// Small helpers that commands of other areas call at one step each: AI provider request
// headers, the default summary of a freshly installed plugin and a staging-file guard.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "json/value.h"

namespace ombly::desktop {

struct ProviderAuth {
    std::optional<std::string> key;
    std::string authentication;  // "apiKey" or another value
    std::string protocol;        // "anthropicMessages", "responses", "chatCompletions"
};

using Headers = std::vector<std::pair<std::string, std::string>>;

// Accept, then the key as x-api-key or a bearer token, then the Anthropic version; a key
// holding a control character (other than tab) is refused before anything is sent.
Result<Headers, std::string> ai_provider_headers(const ProviderAuth& provider);

// The summary reported for a plugin the rescanned catalogue does not list yet.
json::Value default_installed_plugin_summary(const std::optional<json::Value>& found, const std::string& plugin_id,
                                             const std::string& version);

// Deletes its staging file when it ends unless the write completed; a missing file is fine.
class StagingFileGuard {
public:
    explicit StagingFileGuard(std::string path) : path_(std::move(path)) {}
    StagingFileGuard(const StagingFileGuard&) = delete;
    StagingFileGuard& operator=(const StagingFileGuard&) = delete;
    ~StagingFileGuard();
    void keep() { path_.clear(); }

private:
    std::string path_;
};

}  // namespace ombly::desktop
