#include "git/repository/status_parse.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "base/text/lossy_decode.h"
#include "git/repository/git_text.h"
#include "base/text/utf8.h"

namespace ombly::git::repository {
namespace {

constexpr std::size_t kMostFields = 11;
using Fields = std::array<std::string_view, kMostFields>;

// At most `count` fields split at single spaces; the last keeps its spaces. False when fewer.
bool fields_of(std::string_view record, std::size_t count, Fields& fields) {
    std::size_t start = 0;
    for (std::size_t at = 0; at + 1 < count; ++at) {
        const std::size_t space = record.find(' ', start);
        if (space == std::string_view::npos) return false;
        fields[at] = record.substr(start, space - start);
        start = space + 1;
    }
    fields[count - 1] = record.substr(start);
    return true;
}

std::optional<git::reads::GitSubmoduleChanges> submodule_of(std::string_view sub) {
    if (sub.empty() || sub[0] != 'S') return std::nullopt;
    return git::reads::GitSubmoduleChanges{sub.size() > 1 && sub[1] == 'C', sub.size() > 2 && sub[2] == 'M', sub.size() > 3 && sub[3] == 'U'};
}

// The NUL-terminated records of the output, empty ones skipped, read in place.
class Records {
public:
    explicit Records(std::string_view output) : rest_(output) {}

    std::optional<std::string_view> next() {
        while (!rest_.empty()) {
            const std::size_t end = rest_.find('\0');
            const std::string_view piece = rest_.substr(0, end);
            rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
            if (!piece.empty()) return piece;
        }
        return std::nullopt;
    }

private:
    std::string_view rest_;
};

// The record as text: itself when the whole output is well-formed UTF-8 (the common case), else
// its lossy decode kept in `storage`.
std::string_view text_of(std::string_view piece, bool well_formed, std::string& storage) {
    if (well_formed) return piece;
    storage = text::decode_utf8_lossy(piece);
    return storage;
}

bool by_path(const git::reads::GitStatusEntry& a, const git::reads::GitStatusEntry& b) { return a.path < b.path; }

// Git lists the tracked changes sorted and then the untracked paths sorted; merging those runs
// gives the same order as a stable sort of the whole list.
void sort_by_path(std::vector<git::reads::GitStatusEntry>& entries) {
    const auto unsorted = std::is_sorted_until(entries.begin(), entries.end(), by_path);
    if (unsorted == entries.end()) return;
    if (std::is_sorted(unsorted, entries.end(), by_path)) {
        std::inplace_merge(entries.begin(), unsorted, entries.end(), by_path);
        return;
    }
    std::stable_sort(entries.begin(), entries.end(), by_path);
}

}  // namespace

std::vector<git::reads::GitStatusEntry> parse_status_porcelain_v2(std::string_view output, bool include_index_only_changes) {
    // A NUL never sits inside a multi-byte sequence, so when the whole output is well-formed
    // every record is, and each one reads the same as its own lossy decode.
    const bool well_formed = text::is_valid_utf8(output);
    std::string record_storage;
    std::string original_storage;
    std::vector<git::reads::GitStatusEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::count(output.begin(), output.end(), '\0')));
    Records records(output);
    Fields fields;
    while (const auto piece = records.next()) {
        const std::string_view record = text_of(*piece, well_formed, record_storage);
        std::string_view status;
        std::string_view path;
        std::optional<std::string> original;
        std::optional<git::reads::GitSubmoduleChanges> submodule;
        const char type = record[0];
        if (type == '1' || type == '2' || type == 'u') {
            const std::size_t count = type == '1' ? 9 : type == '2' ? 10 : 11;
            if (!fields_of(record, count, fields)) continue;
            status = fields[1];
            if (type == '2') {
                if (const auto source = records.next()) original = std::string(text_of(*source, well_formed, original_storage));
            }
            if (status.size() != 2) continue;
            submodule = submodule_of(fields[2]);
            path = fields[count - 1];
        } else if (type == '?') {
            status = "??";
            path = record.size() > 2 ? record.substr(2) : std::string_view();
        } else {
            continue;
        }
        const char x = status[0] == '.' ? ' ' : status[0];
        const char y = status[1] == '.' ? ' ' : status[1];
        if (!include_index_only_changes && x == 'A' && y == 'D') continue;
        git::reads::GitStatusEntry& entry = entries.emplace_back();
        entry.path = std::string(path);
        entry.original_path = std::move(original);
        entry.staged = x != ' ' && x != '?';
        entry.worktree = y != ' ' && y != '?';
        entry.untracked = x == '?' && y == '?';
        const bool quiet_submodule = submodule && !submodule->commit_changed;
        entry.can_toggle_staging = !((x == ' ' || x == '?') && quiet_submodule && y != 'D' && y != 'U');
        entry.submodule = submodule;
        entry.status = {x, y};
    }
    sort_by_path(entries);
    return entries;
}

}  // namespace ombly::git::repository
