#include "shelf_storage/shelf_record.h"

#include <algorithm>

namespace ombly::desktop {

namespace {

bool is_string_member(const json::Value& record, std::string_view key) {
    const json::Value* value = record.find(key);
    return value != nullptr && value->is_string();
}

// The reader stores every non-negative integer as Uint; negatives and fractions are other kinds.
bool is_uint_member(const json::Value& record, std::string_view key) {
    const json::Value* value = record.find(key);
    return value != nullptr && value->kind() == json::Kind::Uint;
}

bool is_string_array_member(const json::Value& record, std::string_view key) {
    const json::Value* value = record.find(key);
    if (value == nullptr || !value->is_array()) return false;
    const json::Array& items = value->as_array();
    return std::all_of(items.begin(), items.end(), [](const json::Value& item) { return item.is_string(); });
}

bool has_record_shape(const json::Value& record) {
    if (!record.is_object() || !is_uint_member(record, "version") || record.find("version")->as_uint() != 1)
        return false;
    return is_string_member(record, "message") && is_uint_member(record, "createdAt") &&
           is_string_member(record, "stagedPatch") && is_string_member(record, "workingPatch") &&
           is_string_array_member(record, "paths");
}

bool is_identity_byte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-';
}

}  // namespace

Status<std::string> validate_shelf_identity(std::string_view id) {
    if (id.size() != 36 || !std::all_of(id.begin(), id.end(), is_identity_byte))
        return fail(std::string(kInvalidShelfIdentity));
    return Ok{};
}

Status<std::string> validate_shelf_record(const json::Value& record) {
    if (!has_record_shape(record)) return fail(std::string("Invalid shelf data; the saved file was retained"));
    if (!is_string_member(record, "id")) return fail(std::string(kMissingShelfIdentity));
    return validate_shelf_identity(record.find("id")->as_string());
}

const std::string& shelf_record_id(const json::Value& record) { return record.find("id")->as_string(); }

std::uint64_t shelf_record_created_at(const json::Value& record) { return record.find("createdAt")->as_uint(); }

}  // namespace ombly::desktop
