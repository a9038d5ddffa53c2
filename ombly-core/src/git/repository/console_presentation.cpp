#include "git/repository/console_presentation.h"

#include <regex>

#include "git/execution_policy.h"
#include "git/repository/git_text.h"
#include "platform/text/case_mapping.h"
#include "runtime/serve_request.h"

namespace ombly::git::repository {
namespace {

using git::reads::console::ConsoleCommandFragment;
using git::reads::console::ConsoleEntry;
using git::reads::console::ConsoleGroup;
using git::reads::console::ConsoleMatch;
using git::reads::console::ConsoleNotice;
using git::reads::console::ConsoleOutputFragment;
using git::reads::console::ConsolePresentation;

constexpr std::size_t kMaxRecords = 200;
constexpr std::size_t kMaxSearchBytes = 1024;
constexpr std::size_t kMaxRoots = 200;
constexpr std::size_t kMaxRootBytes = 262'144;
constexpr std::size_t kMaxRecordBytes = 4'194'304;
constexpr std::size_t kMaxRetainedHits = 1000;

const std::regex& progress_pattern() {
    static const std::regex pattern(R"(:\s*\d{1,3}% \(\d+/\d+\))");
    return pattern;
}

std::size_t record_size(const git::wire::ConsoleRecord& record) {
    std::size_t size = record.id.size() + record.root.size() + record.state.size();
    for (const auto& text : {record.error, record.executable, record.progress}) size += text ? text->size() : 0;
    for (const std::string& argument : record.arguments) size += argument.size() + 8;
    for (const git::wire::ConsoleConfigPair& pair : record.temporary_config) size += pair.key.size() + pair.value.size() + 16;
    for (const git::wire::ConsoleLine& line : record.lines) size += line.text.size() + 32;
    return size;
}

bool within_limits(const git::wire::GitConsoleSnapshot& snapshot) {
    if (snapshot.records.size() > kMaxRecords || snapshot.search.size() > kMaxSearchBytes) return false;
    std::size_t root_bytes = 0;
    for (const std::string& root : snapshot.repository_roots) root_bytes += root.size();
    if (snapshot.repository_roots.size() > kMaxRoots || root_bytes > kMaxRootBytes) return false;
    std::size_t total = 0;
    for (const git::wire::ConsoleRecord& record : snapshot.records) total += record_size(record);
    return total <= kMaxRecordBytes;
}

std::uint64_t count_matches(std::string_view fragment, const std::string& needle) {
    const std::string lowered = platform::text::to_lower(fragment);
    std::uint64_t count = 0;
    for (std::size_t at = lowered.find(needle); at != std::string::npos; at = lowered.find(needle, at + needle.size())) ++count;
    return count;
}

class Search {
public:
    Search(ConsolePresentation& presentation, std::string needle) : out_(presentation), needle_(std::move(needle)) {}
    bool on() const { return !needle_.empty(); }

    std::uint64_t record(const std::string& record_id, const std::string& fragment_id, std::string_view text,
                         std::optional<std::uint64_t> line = std::nullopt) {
        const std::uint64_t found = count_matches(text, needle_);
        out_.total_matches += found;
        for (std::uint64_t i = 0; i < found && out_.matches.size() < kMaxRetainedHits; ++i) {
            out_.matches.push_back(ConsoleMatch{record_id, fragment_id, line});
        }
        return found;
    }

private:
    ConsolePresentation& out_;
    std::string needle_;
};

bool is_configuration_pair(const std::vector<std::string>& list, std::size_t p) {
    return list[p] == "-c" && list[p + 1].find('=') != std::string::npos;
}

std::vector<ConsoleCommandFragment> command_segments(const git::wire::ConsoleRecord& record) {
    std::vector<std::string> list;
    for (const git::wire::ConsoleConfigPair& pair : record.temporary_config) {
        list.emplace_back("-c");
        list.push_back(pair.key + "=" + pair.value);
    }
    list.insert(list.end(), record.arguments.begin(), record.arguments.end());
    const auto subcommand = find_subcommand_index(list);
    std::vector<ConsoleCommandFragment> segments;
    std::size_t p = 0;
    while (p < list.size()) {
        std::size_t pairs = 0;
        if (subcommand) {
            while (p + 2 * pairs + 1 < *subcommand && is_configuration_pair(list, p + 2 * pairs)) ++pairs;
        }
        if (pairs > 0) {
            std::string text;
            for (std::size_t i = p; i < p + 2 * pairs; ++i) {
                if (i > p) text.push_back(' ');
                text.append(quote_argument(list[i]));
            }
            segments.push_back(ConsoleCommandFragment{"configuration-" + std::to_string(p), "configuration", std::move(text), "-c \xE2\x80\xA6", pairs, 0});
            p += 2 * pairs;
        } else {
            segments.push_back(ConsoleCommandFragment{"argument-" + std::to_string(p), "text", quote_argument(list[p]), "", 1, 0});
            ++p;
        }
    }
    return segments;
}

bool succeeded(const git::wire::ConsoleRecord& record) { return record.exit_code == 0 || record.expected_exit; }

std::vector<ConsoleOutputFragment> output_chunks(const git::wire::ConsoleRecord& record) {
    std::vector<ConsoleOutputFragment> chunks;
    std::size_t i = 0;
    while (i < record.lines.size()) {
        std::size_t end = i + 1;
        if (is_progress_line(record.lines[i].text)) {
            while (end < record.lines.size() && is_progress_line(record.lines[end].text)) ++end;
        }
        bool progress = end - i >= 2 && !record.error;
        if (progress) {
            if (record.state == "completed") progress = succeeded(record);
            else if (record.state == "unconfirmed") progress = false;
        }
        chunks.push_back(ConsoleOutputFragment{"output-" + std::to_string(i), i, end, progress ? "progress" : "text", end - i, 0, 0, 0, 0});
        i = end;
    }
    return chunks;
}

bool failed(const git::wire::ConsoleRecord& record) {
    if (record.error) return true;
    if (record.state == "completed") return record.exit_code != 0 && !record.expected_exit;
    return record.state == "unconfirmed";
}

std::optional<ConsoleNotice> notice(const git::wire::ConsoleRecord& record) {
    if (!record.lines.empty() || (record.progress && !record.progress->empty()) || record.truncated || record.error) return std::nullopt;
    if (record.state == "running") return ConsoleNotice::WaitingForOutput;
    if (record.state != "completed" || record.exit_code != 0) return std::nullopt;
    const auto subcommand = find_subcommand_index(record.arguments);
    if (subcommand && record.arguments[*subcommand] == "fetch" && record.remote_result && record.remote_result->succeeded) {
        const git::wire::ConsoleRemoteResult& remote = *record.remote_result;
        if (remote.references_available && remote.updated_reference_count == 0 && remote.deleted_reference_count == 0) {
            return ConsoleNotice::FetchUnchanged;
        }
    }
    return ConsoleNotice::CompletedWithoutOutput;
}

}  // namespace

std::string quote_argument(std::string_view argument) {
    static constexpr std::string_view kBare = "_@%+=:,./-";
    bool bare = !argument.empty();
    for (const char c : argument) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        bare = bare && (alnum || kBare.find(c) != std::string_view::npos);
    }
    if (bare) return std::string(argument);
    std::string quoted = "'";
    for (const char c : argument) {
        if (c == '\r') quoted += "\\r";
        else if (c == '\'') quoted += "'\\''";
        else quoted.push_back(c);
    }
    quoted.push_back('\'');
    return quoted;
}

bool is_progress_line(std::string_view text) {
    if (std::regex_search(text.begin(), text.end(), progress_pattern())) return true;
    if (starts_with(text, "remote: ")) text.remove_prefix(8);
    static constexpr std::string_view kPrefixes[] = {"Counting objects: ", "Enumerating objects: ", "Compressing objects: ", "Writing objects: ",
                                                     "Receiving objects: ", "Resolving deltas: ", "Finding sources: ", "Updating files: ",
                                                     "Checking out files: ", "Expanding reachable commits in commit graph: ",
                                                     "Delta compression using up to "};
    for (const std::string_view prefix : kPrefixes) {
        if (starts_with(text, prefix)) return true;
    }
    return false;
}

CoreResult<git::reads::console::ConsolePresentation> console_presentation(const git::wire::GitConsoleSnapshot& snapshot) {
    if (!within_limits(snapshot)) {
        return fail(CoreError::make(CoreErrorCode::InvalidRequest, "Git console presentation exceeds its retained history limit"));
    }
    ConsolePresentation presentation;
    Search search(presentation, platform::text::to_lower(snapshot.search));
    for (const git::wire::ConsoleRecord& record : snapshot.records) {
        ConsoleEntry entry{record.id, record.root, command_segments(record), output_chunks(record), failed(record), notice(record)};
        const std::uint64_t before = presentation.total_matches;
        if (search.on()) {
            search.record(record.id, "repository", record.root);
            for (ConsoleCommandFragment& segment : entry.command) segment.matches = search.record(record.id, segment.id, segment.text);
            for (ConsoleOutputFragment& chunk : entry.output) {
                for (std::uint64_t line = chunk.start; line < chunk.end; ++line) {
                    chunk.matches += search.record(record.id, chunk.id, record.lines[line].text, line);
                }
            }
            if (record.error && !record.error->empty()) search.record(record.id, "error", *record.error);
            if (record.progress && !record.progress->empty()) search.record(record.id, "progress", *record.progress);
        }
        presentation.groups.push_back(ConsoleGroup{presentation.total_matches - before, record.id, {record.id}});
        presentation.entries.push_back(std::move(entry));
    }
    return presentation;
}

CoreResult<json::Value> serve_console_presentation(CommandCall& call) {
    return serve_request<git::wire::GitConsoleSnapshot>(call, console_presentation, git::reads::encode_console_presentation);
}

}  // namespace ombly::git::repository
