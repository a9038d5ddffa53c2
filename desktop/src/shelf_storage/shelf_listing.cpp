#include <algorithm>
#include <system_error>

#include "json/reader.h"
#include "platform/files/local_files.h"
#include "shelf_storage/shelf_store.h"

namespace ombly::desktop {

namespace {

struct RecordFileName {
    std::string stem;
    std::string extension;
};

// The text after the last dot is the extension, unless that dot starts the name.
std::optional<RecordFileName> split_file_name(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    return RecordFileName{name.substr(0, dot), name.substr(dot + 1)};
}

Result<json::Value, std::string> read_record_file(const std::filesystem::path& path, const std::string& stem,
                                                   std::uint64_t limit) {
    auto bytes = platform::files::read_regular_file_bounded(path.string(), limit);
    if (!bytes) return fail(bytes.error());
    if (bytes->truncated) return fail(std::string("Saved shelf exceeds the storage limit"));
    auto record = json::parse(bytes->bytes);
    if (!record) return fail("Could not read shelf: " + record.error().text());
    if (auto valid = validate_shelf_record(*record); !valid) return fail(valid.error());
    if (shelf_record_id(*record) != stem) return fail(std::string("Shelf identity does not match its file"));
    return std::move(*record);
}

bool listed_before(const json::Value& a, const json::Value& b) {
    const std::uint64_t a_created = shelf_record_created_at(a);
    const std::uint64_t b_created = shelf_record_created_at(b);
    if (a_created != b_created) return a_created > b_created;
    return shelf_record_id(a) < shelf_record_id(b);
}

}  // namespace

Result<json::Array, std::string> list_shelves(const ShelfStore& store) {
    std::error_code error;
    std::filesystem::directory_iterator entries(store.folder, error);
    json::Array records;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const auto name = split_file_name(entries->path().filename().string());
        if (!name || name->extension != "json") continue;
        auto record = read_record_file(entries->path(), name->stem, store.limit);
        if (!record) return fail(record.error());
        records.push_back(std::move(*record));
    }
    if (error) return fail(platform::files::system_error_text(error.value()));
    std::stable_sort(records.begin(), records.end(), listed_before);
    return records;
}

}  // namespace ombly::desktop
