#include "git/repository/status_parse.h"

#include <algorithm>
#include <optional>
#include <string>

#include "git/repository/git_text.h"

namespace ombly::git::repository {
namespace {

// At most `count` fields split at single spaces; the last keeps its spaces. None when fewer.
std::optional<std::vector<std::string_view>> fields_of(std::string_view record, std::size_t count) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (fields.size() + 1 < count) {
        const std::size_t space = record.find(' ', start);
        if (space == std::string_view::npos) return std::nullopt;
        fields.push_back(record.substr(start, space - start));
        start = space + 1;
    }
    fields.push_back(record.substr(start));
    return fields;
}

std::optional<git::reads::GitSubmoduleChanges> submodule_of(std::string_view sub) {
    if (sub.empty() || sub[0] != 'S') return std::nullopt;
    return git::reads::GitSubmoduleChanges{sub.size() > 1 && sub[1] == 'C', sub.size() > 2 && sub[2] == 'M', sub.size() > 3 && sub[3] == 'U'};
}

}  // namespace

std::vector<git::reads::GitStatusEntry> parse_status_porcelain_v2(std::string_view output, bool include_index_only_changes) {
    const std::vector<std::string_view> pieces = split_nonempty(output, '\0');
    std::vector<git::reads::GitStatusEntry> entries;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string record = decode_lossy(pieces[i]);
        std::string status;
        std::string path;
        std::optional<std::string> original;
        std::optional<git::reads::GitSubmoduleChanges> submodule;
        const char type = record[0];
        if (type == '1' || type == '2' || type == 'u') {
            const std::size_t count = type == '1' ? 9 : type == '2' ? 10 : 11;
            const auto fields = fields_of(record, count);
            if (!fields) continue;
            status = std::string((*fields)[1]);
            std::replace(status.begin(), status.end(), '.', ' ');
            if (type == '2' && i + 1 < pieces.size()) original = decode_lossy(pieces[++i]);
            if (status.size() != 2) continue;
            submodule = submodule_of((*fields)[2]);
            path = std::string(fields->back());
        } else if (type == '?') {
            status = "??";
            path = record.size() > 2 ? record.substr(2) : std::string();
        } else {
            continue;
        }
        const char x = status[0];
        const char y = status[1];
        if (!include_index_only_changes && status == "AD") continue;
        git::reads::GitStatusEntry entry;
        entry.path = std::move(path);
        entry.original_path = std::move(original);
        entry.staged = x != ' ' && x != '?';
        entry.worktree = y != ' ' && y != '?';
        entry.untracked = x == '?' && y == '?';
        const bool quiet_submodule = submodule && !submodule->commit_changed;
        entry.can_toggle_staging = !((x == ' ' || x == '?') && quiet_submodule && y != 'D' && y != 'U');
        entry.submodule = submodule;
        entry.status = std::move(status);
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const git::reads::GitStatusEntry& a, const git::reads::GitStatusEntry& b) { return a.path < b.path; });
    return entries;
}

}  // namespace ombly::git::repository
