#include "host/file_clipboard.h"

#include "json/writer.h"
#include "platform/files/file_status.h"

namespace ombly::desktop {

void FileClipboard::set(ClipboardSnapshot state) {
    std::lock_guard lock(mutex_);
    state_ = std::move(state);
}

ClipboardSnapshot FileClipboard::get() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void FileClipboard::clear() {
    std::lock_guard lock(mutex_);
    state_.reset();
}

json::Value clipboard_state_json(const ClipboardState& state) {
    json::Array entries;
    for (const ClipboardEntry& entry : state.entries) {
        json::Object object;
        object.append_new("path", entry.path);
        object.append_new("is_dir", entry.is_dir);
        entries.emplace_back(std::move(object));
    }
    json::Object out;
    out.append_new("entries", json::Value(std::move(entries)));
    out.append_new("operation", state.operation == ClipboardOperation::Copy ? "copy" : "cut");
    out.append_new("source_sequence", state.source_sequence ? json::Value(static_cast<std::uint64_t>(*state.source_sequence))
                                                            : json::Value());
    return json::Value(std::move(out));
}

namespace {

std::string shown(const json::Value& value) {
    auto text = json::write(value);
    return text ? *text : "value";
}

Result<ClipboardEntry, std::string> decode_entry(const json::Value& value) {
    const json::Value* path = nullptr;
    const json::Value* is_dir = nullptr;
    if (const json::Array* pair = value.if_array()) {
        if (pair->size() != 2)
            return fail("invalid length " + std::to_string(pair->size()) + ", expected struct ClipboardEntry with 2 elements");
        path = &(*pair)[0];
        is_dir = &(*pair)[1];
    } else if (value.is_object()) {
        path = value.find("path");
        is_dir = value.find("is_dir");
        if (!path) return fail(std::string("missing field `path`"));
        if (!is_dir) return fail(std::string("missing field `is_dir`"));
    } else {
        return fail("invalid type: " + shown(value) + ", expected struct ClipboardEntry");
    }
    if (!path->is_string()) return fail("invalid type: " + shown(*path) + ", expected a string");
    if (!is_dir->is_bool()) return fail("invalid type: " + shown(*is_dir) + ", expected a boolean");
    return ClipboardEntry{path->as_string(), is_dir->as_bool()};
}

}  // namespace

Result<std::vector<ClipboardEntry>, std::string> decode_clipboard_entries(const json::Value& value) {
    const json::Array* items = value.if_array();
    if (!items) return fail("invalid type: " + shown(value) + ", expected a sequence");
    std::vector<ClipboardEntry> out;
    for (const json::Value& item : *items) {
        auto entry = decode_entry(item);
        if (!entry) return fail(entry.error());
        out.push_back(std::move(*entry));
    }
    return out;
}

Result<ClipboardOperation, std::string> decode_clipboard_operation(const json::Value& value) {
    if (value.is_string() && value.as_string() == "copy") return ClipboardOperation::Copy;
    if (value.is_string() && value.as_string() == "cut") return ClipboardOperation::Cut;
    if (value.is_string()) return fail("unknown variant `" + value.as_string() + "`, expected `copy` or `cut`");
    return fail("invalid type: " + shown(value) + ", expected `copy` or `cut`");
}

Result<Ok, std::string> check_clipboard_sources(const std::vector<ClipboardEntry>& entries) {
    for (const ClipboardEntry& entry : entries) {
        if (!platform::files::file_status(entry.path)) return fail("Clipboard source does not exist: " + entry.path);
    }
    return Ok{};
}

}  // namespace ombly::desktop
