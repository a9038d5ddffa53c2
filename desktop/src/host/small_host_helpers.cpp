#include "host/small_host_helpers.h"

#include "platform/files/path_calls.h"

namespace ombly::desktop {

namespace {

bool valid_header_value(const std::string& value) {
    for (unsigned char c : value)
        if ((c < 32 && c != 9) || c == 127) return false;
    return true;
}

}  // namespace

Result<Headers, std::string> ai_provider_headers(const ProviderAuth& provider) {
    Headers headers{{"Accept", "application/json"}};
    if (provider.key && !provider.key->empty()) {
        if (!valid_header_value(*provider.key)) return fail(std::string("The provider key is not a valid header value"));
        if (provider.authentication == "apiKey") headers.emplace_back("x-api-key", *provider.key);
        else headers.emplace_back("Authorization", "Bearer " + *provider.key);
    }
    if (provider.protocol == "anthropicMessages") headers.emplace_back("anthropic-version", "2023-06-01");
    return headers;
}

json::Value default_installed_plugin_summary(const std::optional<json::Value>& found, const std::string& plugin_id,
                                             const std::string& version) {
    if (found) return *found;
    json::Object summary;
    summary.append_new("pluginId", plugin_id);
    summary.append_new("displayName", plugin_id);
    summary.append_new("version", version);
    summary.append_new("apiVersion", 0);
    summary.append_new("source", "installed");
    summary.append_new("enabled", true);
    summary.append_new("status", "accepted");
    summary.append_new("languages", json::Value(json::Array{}));
    summary.append_new("declaredSettings", json::Value(json::Array{}));
    summary.append_new("declaresTests", false);
    return json::Value(std::move(summary));
}

StagingFileGuard::~StagingFileGuard() {
    if (!path_.empty()) (void)platform::files::remove_file(path_);
}

}  // namespace ombly::desktop
