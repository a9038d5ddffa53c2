#include "platform/gui/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>

namespace ombly::gui {

AssetTable::AssetTable(std::vector<Asset> assets) : assets_(std::move(assets)) {
    std::sort(assets_.begin(), assets_.end(), [](const Asset& a, const Asset& b) { return a.path < b.path; });
}

const Asset* AssetTable::find(std::string_view path) const {
    auto it = std::lower_bound(assets_.begin(), assets_.end(), path,
                               [](const Asset& a, std::string_view p) { return a.path < p; });
    if (it == assets_.end() || it->path != path) return nullptr;
    return &*it;
}

Result<std::string, std::string> decompress(const Asset& asset) {
    std::string out;
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (state == nullptr) return fail(std::string("Brotli decoder unavailable"));
    const std::uint8_t* next_in = asset.brotli.data();
    std::size_t available_in = asset.brotli.size();
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    char buffer[16384];
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        std::uint8_t* next_out = reinterpret_cast<std::uint8_t*>(buffer);
        std::size_t available_out = sizeof buffer;
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
        out.append(buffer, sizeof buffer - available_out);
    }
    BrotliDecoderDestroyInstance(state);
    if (result != BROTLI_DECODER_RESULT_SUCCESS) return fail(std::string("corrupt asset ") + std::string(asset.path));
    return out;
}

std::string_view mime_type_for(std::string_view name) {
    struct Row {
        std::string_view ext, type;
    };
    static constexpr Row kTypes[] = {
        {".html", "text/html"},        {".js", "text/javascript"},  {".mjs", "text/javascript"},
        {".css", "text/css"},          {".json", "application/json"}, {".svg", "image/svg+xml"},
        {".png", "image/png"},         {".wasm", "application/wasm"}, {".woff", "font/woff"},
        {".woff2", "font/woff2"},      {".ttf", "font/ttf"},        {".scm", "text/plain"},
        {".txt", "text/plain"},        {".ico", "image/x-icon"},
    };
    for (const Row& row : kTypes)
        if (name.size() >= row.ext.size() && name.substr(name.size() - row.ext.size()) == row.ext) return row.type;
    return "application/octet-stream";
}

}  // namespace ombly::gui
