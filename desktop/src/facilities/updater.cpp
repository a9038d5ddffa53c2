#include "facilities/updater.h"

#include <fstream>
#include <system_error>

#include "json/reader.h"
#include "platform/gui/https_client.h"
#include "platform/gui/minisign.h"

namespace ombly::desktop {

namespace {

constexpr std::size_t kFeedLimit = 1 << 20;
constexpr std::size_t kPackageLimit = std::size_t{1} << 30;

const std::string* string_at(const json::Value& value, std::string_view pointer) {
    const json::Value* found = value.at_pointer(pointer);
    return found && found->is_string() ? &found->as_string() : nullptr;
}

Result<std::optional<UpdateCandidate>, std::string> read_feed(const UpdaterConfig& config, const std::string& text) {
    auto feed = json::parse(text);
    if (!feed || !feed->is_object()) return fail(std::string("The update feed is not a JSON object."));
    const std::string* version_text = string_at(*feed, "/version");
    if (!version_text) return fail(std::string("The update feed names no version."));
    std::string_view bare = *version_text;
    if (!bare.empty() && bare.front() == 'v') bare.remove_prefix(1);
    auto version = parse_semver(bare);
    if (!version) return fail("The update feed's version is invalid: " + version.error());
    if (!(*version > config.current)) return std::optional<UpdateCandidate>();
    const std::string base = "/platforms/" + config.target;
    const std::string* url = string_at(*feed, base + "/url");
    const std::string* signature = string_at(*feed, base + "/signature");
    if (!url || !signature) return fail("The update feed has no package for " + config.target + ".");
    const std::string* notes = string_at(*feed, "/notes");
    return std::optional<UpdateCandidate>(UpdateCandidate{version->text(), notes ? *notes : "", *url, *signature});
}

}  // namespace

namespace {

void apply_settings(const json::Value& settings, UpdaterConfig& config) {
    if (const json::Value* key = settings.find("pubkey"); key && key->is_string()) config.public_key = key->as_string();
    if (const json::Value* endpoints = settings.find("endpoints"); endpoints && endpoints->is_array()) {
        std::vector<std::string> urls;
        for (const json::Value& e : endpoints->as_array())
            if (e.is_string()) urls.push_back(e.as_string());
        if (!urls.empty()) config.endpoints = std::move(urls);
    }
}

}  // namespace

UpdaterConfig updater_settings(const json::Value* configured, const std::filesystem::path& data_folder,
                               const SemVer& current) {
    UpdaterConfig config;
    config.current = current;
    if (configured) apply_settings(*configured, config);
    std::ifstream in(data_folder / "updater.json", std::ios::binary);
    if (in) {
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (auto parsed = json::parse(text); parsed && parsed->is_object()) apply_settings(*parsed, config);
    }
    return config;
}

Result<std::optional<UpdateCandidate>, std::string> check_for_update(const UpdaterConfig& config) {
    std::string last_error = "No update feed is configured.";
    for (const std::string& endpoint : config.endpoints) {
        auto text = gui::https_get({endpoint, kFeedLimit, std::chrono::seconds(30), config.extra_ca_file});
        if (!text) {
            last_error = text.error();
            continue;
        }
        return read_feed(config, *text);
    }
    return fail(last_error);
}

Status<std::string> download_update(const UpdaterConfig& config, const UpdateCandidate& candidate,
                                    const std::filesystem::path& destination) {
    auto key = gui::parse_minisign_public_key(config.public_key);
    if (!key) return fail(key.error());
    auto package = gui::https_get({candidate.url, kPackageLimit, std::chrono::seconds(600), config.extra_ca_file});
    if (!package) return fail(package.error());
    auto verified = gui::verify_minisign(*key, candidate.signature, *package);
    if (!verified) return fail(verified.error());
    std::error_code error;
    std::filesystem::create_directories(destination.parent_path(), error);
    const std::filesystem::path staging = destination.string() + ".part";
    {
        std::ofstream out(staging, std::ios::binary | std::ios::trunc);
        out.write(package->data(), static_cast<std::streamsize>(package->size()));
        out.flush();
        if (!out) return fail("Could not write " + staging.string());
    }
    std::filesystem::rename(staging, destination, error);
    if (error) {
        std::filesystem::remove(staging, error);
        return fail("Could not place the update: " + error.message());
    }
    return Ok{};
}

}  // namespace ombly::desktop
