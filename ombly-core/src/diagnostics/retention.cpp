#include "diagnostics/retention.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "diagnostics/channel.h"
#include "diagnostics/timestamp.h"

namespace ombly::diagnostics {

namespace {

using Total = unsigned __int128;  // sums of 64-bit sizes never overflow

RecordError invalid_inventory() { return {-32049, "Invalid retention inventory or limits"}; }

constexpr std::string_view kLegacyFolders[] = {"run", "git", "plugins", "language", "application", "performance"};

struct File {
    std::string path;
    std::uint64_t size;
    std::int64_t modified_ms;
};

struct Session {
    std::string name;
    std::int64_t started_ms;
    std::vector<File> files;
    bool current = false;
    bool deleted = false;
};

std::int64_t age_of(std::int64_t now, std::int64_t instant) {
    // Saturating now - instant.
    if (instant < 0 && now > std::numeric_limits<std::int64_t>::max() + instant) return std::numeric_limits<std::int64_t>::max();
    if (instant > 0 && now < std::numeric_limits<std::int64_t>::min() + instant) return std::numeric_limits<std::int64_t>::min();
    return now - instant;
}

std::uint64_t saturate(Total total) {
    return total > std::numeric_limits<std::uint64_t>::max() ? std::numeric_limits<std::uint64_t>::max()
                                                             : static_cast<std::uint64_t>(total);
}

Total size_of(const Session& session) {
    Total total = 0;
    for (const File& file : session.files) total += file.size;
    return total;
}

RecordResult<Session> check_session(const RetentionSession& given) {
    auto name = channel::parse_session_directory_name(given.name);
    if (!name) return fail(std::move(name).error());
    auto started = parse_epoch_ms(name->started_at);
    if (!started) return fail(std::move(started).error());
    Session session{given.name, *started, {}};
    std::set<std::string_view> paths;
    for (const RetentionFile& file : given.files) {
        if (!is_retention_relative_path(file.relative_path)) return fail(invalid_inventory());
        if (!paths.insert(file.relative_path).second) return fail(invalid_inventory());
        if (const auto plugin = plugin_file_owner(file.relative_path)) {
            if (auto ok = channel::validate_segment(*plugin); !ok) return fail(std::move(ok).error());
        }
        auto modified = parse_epoch_ms(file.modified_at);
        if (!modified) return fail(std::move(modified).error());
        session.files.push_back({file.relative_path, file.size_bytes, *modified});
    }
    std::sort(session.files.begin(), session.files.end(), [](const File& a, const File& b) {
        return a.modified_ms != b.modified_ms ? a.modified_ms < b.modified_ms : a.path < b.path;
    });
    return session;
}

bool is_legacy_path(std::string_view path) {
    if (!is_retention_relative_path(path)) return false;
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos || path.find('/', slash + 1) != std::string_view::npos) return false;
    const std::string_view folder = path.substr(0, slash);
    const std::string_view name = path.substr(slash + 1);
    if (std::find(std::begin(kLegacyFolders), std::end(kLegacyFolders), folder) == std::end(kLegacyFolders)) return false;
    return name.starts_with("ombly.") && name.ends_with(".log");
}

}  // namespace

RecordResult<std::int64_t> parse_epoch_ms(std::string_view text) {
    const auto instant = parse_rfc3339(text);
    if (!instant) return fail(errors::invalid_timestamp());
    return instant->seconds * 1000 + static_cast<std::int64_t>(instant->nanos / 1000000);
}

bool is_retention_relative_path(std::string_view path) {
    if (path.empty()) return false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c == ':' || c == '\\' || c <= 0x1F || c == 0x7F) return false;
        if (c == 0xC2 && i + 1 < path.size() && static_cast<unsigned char>(path[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(path[i + 1]) <= 0x9F)
            return false;
    }
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool is_perf_file(std::string_view path) {
    return path == "perf.log" || path.starts_with("perf/") || (path.starts_with("perf~") && path.ends_with(".log"));
}

std::optional<std::string> plugin_file_owner(std::string_view path) {
    if (!path.starts_with("plugins/")) return std::nullopt;
    const std::string_view rest = path.substr(8);
    const std::size_t slash = rest.find('/');
    if (slash == 0 || slash == std::string_view::npos) return std::nullopt;
    if (!rest.substr(slash).starts_with("/files/")) return std::nullopt;
    return std::string(rest.substr(0, slash));
}

RecordResult<RetentionPlan> plan_log_retention(const PlanLogRetentionRequest& request) {
    auto now = parse_epoch_ms(request.now);
    if (!now) return fail(std::move(now).error());
    const RetentionLimits& limits = request.limits;
    if (limits.max_age_ms < 0) return fail(invalid_inventory());
    if (!request.current_session.empty()) {
        if (auto ok = channel::parse_session_directory_name(request.current_session); !ok) return fail(std::move(ok).error());
    }
    std::set<std::string> seen;
    std::vector<Session> sessions;
    for (const RetentionSession& given : request.sessions) {
        if (auto name = channel::parse_session_directory_name(given.name); !name) return fail(std::move(name).error());
        if (!seen.insert(given.name).second) return fail(invalid_inventory());
        auto session = check_session(given);
        if (!session) return fail(std::move(session).error());
        session->current = given.name == request.current_session;
        sessions.push_back(std::move(session).value());
    }
    std::sort(sessions.begin(), sessions.end(), [](const Session& a, const Session& b) {
        return a.started_ms != b.started_ms ? a.started_ms < b.started_ms : a.name < b.name;
    });

    RetentionPlan plan;
    Total total = 0;
    for (const RetentionFile& file : request.legacy_files) {
        if (!is_legacy_path(file.relative_path)) return fail(invalid_inventory());
        if (!seen.insert(file.relative_path).second) return fail(invalid_inventory());
        auto modified = parse_epoch_ms(file.modified_at);
        if (!modified) return fail(std::move(modified).error());
        if (age_of(*now, *modified) > limits.max_age_ms) {
            plan.deletions.push_back({file.relative_path, false, RetentionReason::Expired});
        } else {
            total += file.size_bytes;
        }
    }
    for (Session& session : sessions) {
        if (!session.current && age_of(*now, session.started_ms) > limits.max_age_ms) {
            session.deleted = true;
            plan.deletions.push_back({"sessions/" + session.name, true, RetentionReason::Expired});
        } else {
            total += size_of(session);
        }
    }
    for (Session& session : sessions) {
        if (total <= limits.total_bytes) break;
        if (session.current || session.deleted) continue;
        session.deleted = true;
        plan.deletions.push_back({"sessions/" + session.name, true, RetentionReason::TotalBudget});
        total -= size_of(session);
    }

    Total perf_total = 0;
    for (const Session& session : sessions) {
        if (session.deleted) continue;
        for (const File& file : session.files) {
            if (is_perf_file(file.path)) perf_total += file.size;
        }
    }
    for (const Session& session : sessions) {
        if (session.deleted) continue;
        if (!session.current) {
            for (const File& file : session.files) {
                if (!is_perf_file(file.path)) continue;
                if (perf_total <= limits.perf_bytes) break;
                plan.deletions.push_back({"sessions/" + session.name + "/" + file.path, false, RetentionReason::PerfBudget});
                perf_total -= file.size;
            }
        }
        std::map<std::string, std::vector<const File*>> groups;
        for (const File& file : session.files) {
            if (auto owner = plugin_file_owner(file.path)) groups[*owner].push_back(&file);
        }
        for (const auto& [plugin, files] : groups) {
            Total sum = 0;
            for (const File* file : files) sum += file->size;
            if (sum <= limits.plugin_files_bytes) continue;
            plan.warnings.push_back({session.name, plugin, "sessions/" + session.name + "/plugins/" + plugin + "/files/",
                                     saturate(sum), limits.plugin_files_bytes});
            if (!request.startup_cleanup || session.current) continue;
            for (const File* file : files) {
                if (sum <= limits.plugin_files_bytes) break;
                plan.deletions.push_back(
                    {"sessions/" + session.name + "/" + file->path, false, RetentionReason::PluginFilesBudget});
                sum -= file->size;
            }
        }
    }
    std::stable_sort(plan.deletions.begin(), plan.deletions.end(),
                     [](const auto& a, const auto& b) { return a.relative_path < b.relative_path; });
    std::stable_sort(plan.warnings.begin(), plan.warnings.end(),
                     [](const auto& a, const auto& b) { return a.relative_path < b.relative_path; });
    return plan;
}

}  // namespace ombly::diagnostics
