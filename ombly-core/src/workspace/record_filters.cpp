#include "workspace/record_filters.h"

#include <vector>

#include "base/text/lossy_decode.h"
#include "base/text/utf8.h"
#include "base/text/white_space.h"
#include "platform/text/case_mapping.h"

namespace ombly::git_records {

namespace {

// Fields are the runs of non-white-space characters of the text before the first tab.
std::vector<std::string_view> fields_of(std::string_view fields_part) {
    std::vector<std::string_view> out;
    const std::u32string chars = text::to_utf32_lossy(fields_part);
    std::size_t byte = 0;
    std::size_t start = std::string_view::npos;
    for (char32_t c : chars) {
        std::string encoded;
        text::append_utf8(encoded, c);
        const bool space = text::is_white_space(c);
        if (!space && start == std::string_view::npos) start = byte;
        if (space && start != std::string_view::npos) {
            out.push_back(fields_part.substr(start, byte - start));
            start = std::string_view::npos;
        }
        byte += encoded.size();
    }
    if (start != std::string_view::npos) out.push_back(fields_part.substr(start));
    return out;
}

struct Split {
    std::vector<std::string_view> fields;
    std::string_view path;
};

std::optional<Split> split_record(std::string_view record) {
    const std::size_t tab = record.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    return Split{fields_of(record.substr(0, tab)), record.substr(tab + 1)};
}

}  // namespace

std::optional<std::string_view> RecordCursor::next() {
    if (done_) return std::nullopt;
    const std::size_t end = text_.find(separator_, at_);
    if (end == std::string_view::npos) {
        done_ = true;
        return text_.substr(at_);
    }
    const std::string_view piece = text_.substr(at_, end - at_);
    at_ = end + 1;
    return piece;
}

std::optional<std::pair<std::string, std::string>> Gitlinks::next() {
    while (auto record = records_.next()) {
        auto split = split_record(*record);
        if (!split || split->fields.size() < 3 || split->fields[0] != "160000" || split->fields[2] != "0") continue;
        return std::pair{std::string(split->path), std::string(split->fields[1])};
    }
    return std::nullopt;
}

std::optional<std::string> UnmergedPaths::next() {
    while (auto record = records_.next()) {
        auto split = split_record(*record);
        if (!split || split->fields.size() < 3 || split->fields[2] == "0") continue;
        return std::string(split->path);
    }
    return std::nullopt;
}

std::optional<std::string_view> PathsAfterTab::next() {
    while (auto record = records_.next()) {
        const std::size_t tab = record->find('\t');
        if (tab != std::string_view::npos) return record->substr(tab + 1);
    }
    return std::nullopt;
}

}  // namespace ombly::git_records

namespace ombly::version_text {

std::optional<std::uint64_t> Numbers::next() {
    while (auto part = parts_.next()) {
        std::string_view digits = *part;
        if (digits.starts_with('+')) digits.remove_prefix(1);
        if (digits.empty()) continue;
        std::uint64_t value = 0;
        bool valid = true;
        for (char c : digits) {
            if (c < '0' || c > '9' || value > (UINT64_MAX - static_cast<std::uint64_t>(c - '0')) / 10) {
                valid = false;
                break;
            }
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (valid) return value;
    }
    return std::nullopt;
}

}  // namespace ombly::version_text
