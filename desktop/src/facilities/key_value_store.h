// The key-value store facility: named JSON stores in the application data folder, loaded
// into memory, changed by key and written back on save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "base/result.h"
#include "json/value.h"
#include "platform/gui/application.h"

namespace ombly::desktop {

class KeyValueStores {
public:
    explicit KeyValueStores(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The store's resource id; reads the file when it exists. Names must stay inside the folder.
    Result<std::uint64_t, std::string> load(const std::string& name);
    std::optional<std::uint64_t> find(const std::string& name);
    // Runs `work` on the store's values under the lock; fails for an unknown id.
    Status<std::string> with(std::uint64_t rid, const std::function<void(json::Object&)>& work);
    Status<std::string> save(std::uint64_t rid);
    Status<std::string> reload(std::uint64_t rid);

private:
    struct Store {
        std::string name;
        json::Object values;
    };
    Result<json::Object, std::string> read_file(const std::string& name) const;

    std::filesystem::path folder_;
    std::mutex mutex_;
    std::uint64_t next_ = 1;
    std::map<std::uint64_t, Store> stores_;
};

void register_store_commands(gui::Application& app, std::shared_ptr<KeyValueStores> stores);

}  // namespace ombly::desktop
