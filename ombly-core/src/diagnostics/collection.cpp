#include "diagnostics/collection.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "diagnostics/channel.h"
#include "diagnostics/query_v2.h"

namespace ombly::diagnostics {

namespace {

constexpr std::size_t kInventoryLimit = 10000;
constexpr std::size_t kReadLimit = 200;
constexpr std::uint64_t kBytesPerRead = 2097152;
constexpr std::uint64_t kTotalBytes = 10485760;

RecordError invalid_selection() { return {-32058, "Invalid collection inventory or selection"}; }

struct Candidate {
    std::string session;
    std::string channel;
    Instant session_start;
    Instant modified_at;
    std::uint32_t rotation = 0;
    std::string relative_path;
    std::uint64_t size_bytes = 0;
};

std::uint32_t rotation_of(std::string_view remainder, std::string_view path) {
    if (remainder.size() < 4 || !path.ends_with(".log")) return 0;
    const std::string_view stem = remainder.substr(0, remainder.size() - 4);
    const std::size_t tilde = stem.rfind('~');
    if (tilde == std::string_view::npos) return 0;
    const std::string_view number = stem.substr(tilde + 1);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size()) return 0;
    return value;
}

bool is_category(std::string_view name) {
    for (std::string_view category : {"run", "git", "plugins", "language", "application", "performance"}) {
        if (name == category) return true;
    }
    return false;
}

}  // namespace

RecordResult<LogCollectionPlan> plan_log_collection(PlanLogCollectionRequest request) {
    if (request.files.size() > kInventoryLimit) return fail(invalid_selection());
    if (request.recent_sessions && (*request.recent_sessions < 1 || *request.recent_sessions > 10))
        return fail(invalid_selection());
    std::optional<Instant> since;
    if (request.since) {
        since = parse_rfc3339(*request.since);
        if (!since) return fail(errors::invalid_timestamp());
    }
    if (request.session != "previous" && request.session != "current" && request.session != "all")
        return fail(invalid_selection());
    if (request.category && !is_category(*request.category)) return fail(invalid_selection());
    std::optional<Instant> current_start;
    if (!request.current_session.empty()) {
        auto parsed = channel::parse_session_directory_name(request.current_session);
        if (!parsed) return fail(std::move(parsed).error());
        current_start = parse_rfc3339(parsed->started_at);
    }

    std::set<std::string> seen;
    std::vector<Candidate> candidates;
    for (CollectionFile& file : request.files) {
        if (!seen.insert(file.relative_path).second) return fail(invalid_selection());
        const std::string_view path = file.relative_path;
        if (!path.starts_with("sessions/")) continue;
        const std::size_t slash = path.find('/', 9);
        if (slash == std::string_view::npos) continue;
        const std::string_view folder = path.substr(9, slash - 9);
        const std::string_view remainder = path.substr(slash + 1);
        auto name = channel::parse_session_directory_name(folder);
        if (!name) continue;
        auto classified = query_v2::classify_source(path);
        if (!classified || classified->legacy) continue;
        if (remainder.find("/files/") != std::string_view::npos) continue;
        const auto modified = parse_rfc3339(file.modified_at);
        if (!modified) return fail(errors::invalid_timestamp());
        candidates.push_back({std::string(folder), std::move(classified->channel), *parse_rfc3339(name->started_at),
                              *modified, rotation_of(remainder, path), std::move(file.relative_path), file.size_bytes});
    }

    std::optional<std::pair<Instant, std::string>> previous;
    std::vector<std::pair<Instant, std::string>> listed;
    for (const Candidate& candidate : candidates) {
        listed.emplace_back(candidate.session_start, candidate.session);
        if (candidate.session == request.current_session) continue;
        std::pair<Instant, std::string> key{candidate.session_start, candidate.session};
        if (!previous || *previous < key) previous = std::move(key);
    }
    if (current_start) listed.emplace_back(*current_start, request.current_session);
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return b < a; });
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());

    std::set<std::string> recent;
    if (request.recent_sessions && !request.current_session.empty()) recent.insert(request.current_session);
    for (const auto& [start, name] : listed) {
        if (request.recent_sessions && recent.size() >= *request.recent_sessions) break;
        recent.insert(name);
    }

    std::vector<const Candidate*> selected;
    for (const Candidate& candidate : candidates) {
        if (request.session == "current" && candidate.session != request.current_session) continue;
        if (request.session == "previous" && (!previous || candidate.session != previous->second)) continue;
        if (!recent.contains(candidate.session)) continue;
        if (since && candidate.session_start < *since && candidate.modified_at < *since) continue;
        if (request.category && channel::channel_category(candidate.channel) != *request.category) continue;
        selected.push_back(&candidate);
    }
    std::sort(selected.begin(), selected.end(), [](const Candidate* a, const Candidate* b) {
        if (a->session_start != b->session_start) return b->session_start < a->session_start;
        if (a->session != b->session) return b->session < a->session;
        if (a->rotation != b->rotation) return a->rotation < b->rotation;
        if (a->modified_at != b->modified_at) return b->modified_at < a->modified_at;
        return a->relative_path < b->relative_path;
    });

    LogCollectionPlan plan;
    std::uint64_t remaining = kTotalBytes;
    for (const Candidate* candidate : selected) {
        if (plan.sessions.empty() || plan.sessions.back() != candidate->session) plan.sessions.push_back(candidate->session);
        if (plan.reads.size() >= kReadLimit || remaining == 0) {
            plan.truncated = true;
            continue;
        }
        const std::uint64_t window = std::min({candidate->size_bytes, remaining, kBytesPerRead});
        plan.reads.push_back({candidate->relative_path, candidate->size_bytes - window, window});
        if (window < candidate->size_bytes) plan.truncated = true;
        plan.estimated_bytes += window;
        remaining -= window;
    }
    return plan;
}

}  // namespace ombly::diagnostics
