// The updater: reads the update feed ("latest.json"), and downloads a newer package only
// after its minisign signature, key id and trusted comment check out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "context/semver.h"
#include "json/value.h"

namespace ombly::desktop {

struct UpdaterConfig {
    std::vector<std::string> endpoints;  // https URLs of the feed, tried in order
    std::string public_key;              // the minisign public key (the updater setting)
    SemVer current;
    std::string target = "linux-x86_64";  // the feed's platform key
    std::string extra_ca_file;             // tests: a further trusted root
};

struct UpdateCandidate {
    std::string version;
    std::string notes;
    std::string url;
    std::string signature;
};

// The updater's settings: the configuration's feed and key, replaced by those of
// "updater.json" in the application data folder when that file names them.
UpdaterConfig updater_settings(const json::Value* configured, const std::filesystem::path& data_folder,
                               const SemVer& current);

// A newer version from the first feed that answers, or nothing when none is newer.
Result<std::optional<UpdateCandidate>, std::string> check_for_update(const UpdaterConfig& config);

// Downloads the package, verifies it and only then writes it to `destination`.
Status<std::string> download_update(const UpdaterConfig& config, const UpdateCandidate& candidate,
                                    const std::filesystem::path& destination);

}  // namespace ombly::desktop
