// The embedded web UI: asset path ("/index.html") to Brotli-compressed bytes, plus the media
// type to serve it with. The bytes are constant data of the program and are not copied.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace ombly::gui {

struct Asset {
    std::string_view path;
    std::string_view mime_type;
    std::span<const unsigned char> brotli;
};

class AssetTable {
public:
    AssetTable() = default;
    explicit AssetTable(std::vector<Asset> assets);

    // Exact lookup of an absolute asset path.
    const Asset* find(std::string_view path) const;
    std::size_t size() const { return assets_.size(); }

private:
    std::vector<Asset> assets_;  // sorted by path
};

// Decompresses one asset; fails on corrupt data.
Result<std::string, std::string> decompress(const Asset& asset);

// The media type for a file name by its extension.
std::string_view mime_type_for(std::string_view file_name);

}  // namespace ombly::gui
