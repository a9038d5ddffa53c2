#include "git/iteration_helpers.h"

#include "base/text/utf8.h"

namespace ombly {
namespace {

// The member `key` of an object value when it is a string.
const std::string* string_member(const json::Value& value, std::string_view key) {
    const json::Value* member = value.if_object() ? value.find(key) : nullptr;
    return member ? member->if_string() : nullptr;
}

bool has_type(const json::Value& value, std::string_view type) {
    const std::string* found = string_member(value, "type");
    return found && *found == type;
}

}  // namespace

namespace ai_reply {

std::optional<std::string_view> OutputTextParts::next() {
    while (item_ < items_.size()) {
        const json::Value* content = items_[item_].if_object() ? items_[item_].find("content") : nullptr;
        const json::Array* parts = content ? content->if_array() : nullptr;
        while (parts && part_ < parts->size()) {
            const json::Value& part = (*parts)[part_++];
            const std::string* text = string_member(part, "text");
            if (has_type(part, "output_text") && text) return std::string_view(*text);
        }
        ++item_;
        part_ = 0;
    }
    return std::nullopt;
}

std::optional<std::string_view> TextBlocks::next() {
    while (at_ < blocks_.size()) {
        const json::Value& block = blocks_[at_++];
        const std::string* text = string_member(block, "text");
        if (has_type(block, "text") && text) return std::string_view(*text);
    }
    return std::nullopt;
}

}  // namespace ai_reply

namespace run_config {

std::optional<std::pair<std::string, std::string>> MavenExtensionEntries::next() {
    while (at_ < entries_.size()) {
        const json::Value& entry = entries_[at_++];
        const json::Value* extensions = entry.if_object() ? entry.find("extensions") : nullptr;
        const std::string* id = string_member(entry, "id");
        if (!extensions || !string_member(*extensions, "maven") || !id) continue;
        const std::string* cwd = string_member(entry, "cwd");
        return std::pair{*id, cwd ? *cwd : std::string(".")};
    }
    return std::nullopt;
}

}  // namespace run_config

namespace version_numbers {

std::optional<std::uint32_t> DigitRuns::next() {
    while (at_ < text_.size()) {
        while (at_ < text_.size() && (text_[at_] < '0' || text_[at_] > '9')) ++at_;
        if (at_ >= text_.size()) break;
        std::uint64_t value = 0;
        bool fits = true;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(text_[at_] - '0');
            if (value > UINT32_MAX) fits = false, value = UINT32_MAX + 1ULL;
            ++at_;
        }
        if (fits) return static_cast<std::uint32_t>(value);
    }
    return std::nullopt;
}

}  // namespace version_numbers

namespace workspace_walk {

SubdirectoryNames::SubdirectoryNames(const std::filesystem::path& directory) {
    std::error_code error;
    it_ = std::filesystem::directory_iterator(directory, error);
}

std::optional<std::string> SubdirectoryNames::next() {
    std::error_code error;
    while (it_ != std::filesystem::directory_iterator()) {
        const std::filesystem::directory_entry entry = *it_;
        it_.increment(error);
        if (error) it_ = std::filesystem::directory_iterator();
        std::error_code status_error;
        if (entry.is_symlink(status_error) || status_error) continue;
        if (!entry.is_directory(status_error) || status_error) continue;
        std::string name = entry.path().filename().string();
        if (!text::is_valid_utf8(name)) continue;
        return name;
    }
    return std::nullopt;
}

}  // namespace workspace_walk
}  // namespace ombly
