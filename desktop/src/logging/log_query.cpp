#include "logging/log_query.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "base/text/lossy_decode.h"
#include "diagnostics/log_query.h"
#include "diagnostics/redaction.h"
#include "logging/log_writer.h"
#include "platform/files/open_file.h"

namespace ombly::logging {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMostFiles = 200;
constexpr std::uint64_t kQueryBudget = 10485760;
constexpr std::uint64_t kWindow = 2097152;
constexpr std::string_view kOmissionNote =
    "[Earlier log content omitted; open the log directory for the complete file.]\n";

struct FileTail {
    std::string bytes;
    std::uint64_t length = 0;
};

// The last `window` bytes of the file; an errno on failure, with the step that failed.
Result<FileTail, std::pair<int, int>> read_tail(const fs::path& path, std::uint64_t window) {
    namespace pfs = platform::files;
    auto file = pfs::OpenFile::open(path.string(), pfs::OpenMode::Read);
    if (!file) return fail(std::pair{0, platform::error_number(file.error())});
    const auto info = file->status();
    if (!info) return fail(std::pair{1, platform::error_number(info.error())});
    FileTail tail;
    tail.length = info->size;
    const std::uint64_t start = tail.length > window ? tail.length - window : 0;
    tail.bytes.resize(static_cast<std::size_t>(tail.length - start));
    std::size_t done = 0;
    while (done < tail.bytes.size()) {
        const auto got = file->read_at(start + done, tail.bytes.data() + done, tail.bytes.size() - done);
        if (!got) return fail(std::pair{3, platform::error_number(got.error())});
        if (*got == 0) break;
        done += *got;
    }
    tail.bytes.resize(done);
    return tail;
}

void drop_partial_first_line(std::string& bytes) {
    const std::size_t newline = bytes.find('\n');
    if (newline != std::string::npos) bytes.erase(0, newline + 1);
}

std::string category_of_file(const fs::path& path) {
    const std::string parent = path.parent_path().filename().string();
    for (std::string_view module : kModuleDirectories)
        if (parent == module) return parent;
    return "application";
}

Result<std::optional<std::string>, std::string> optional_string_member(const json::Value& value, std::string_view key) {
    if (value.is_null()) return std::optional<std::string>();
    if (!value.is_string()) return fail("invalid type for `" + std::string(key) + "`, expected a string");
    return std::optional<std::string>(value.as_string());
}

}  // namespace

Result<LogSelection, std::string> decode_log_selection(const json::Value& value) {
    static constexpr std::string_view kKeys[] = {"category", "minimumLevel", "session", "search", "since", "until"};
    LogSelection selection;
    std::optional<std::string>* slots[] = {&selection.category, &selection.minimum_level, &selection.session,
                                           &selection.search,   &selection.since,         &selection.until};
    if (const json::Object* object = value.if_object()) {
        for (std::size_t i = 0; i < 6; ++i) {
            if (const json::Value* member = object->find(kKeys[i])) {
                auto decoded = optional_string_member(*member, kKeys[i]);
                if (!decoded) return fail(decoded.error());
                *slots[i] = std::move(*decoded);
            }
        }
        return selection;
    }
    if (value.is_array()) {
        const json::Array& items = value.as_array();
        if (items.size() != 6)
            return fail("invalid length " + std::to_string(items.size()) + ", expected struct LogSelection with 6 elements");
        for (std::size_t i = 0; i < 6; ++i) {
            auto decoded = optional_string_member(items[i], kKeys[i]);
            if (!decoded) return fail(decoded.error());
            *slots[i] = std::move(*decoded);
        }
        return selection;
    }
    return fail(std::string("invalid type, expected struct LogSelection"));
}

Result<LogQuerySections, std::string> query_logs(const LoggingHandle& handle, const LogSelection& selection) {
    if (handle.unavailable_reason) return fail("Application file logging is unavailable: " + *handle.unavailable_reason);
    {
        auto [sender, receiver] = make_reply_channel<Ok>();
        if (auto sent = send_writer_request(*handle.runtime, FlushRequest{std::move(sender)}); !sent)
            return fail(sent.error());
        if (receiver.wait(std::chrono::steady_clock::now() + kRequestWait) != ReplyWait::Answered)
            return fail(std::string("Log snapshot timed out"));
    }
    const fs::path directory = current_log_directory(handle);
    std::vector<ManagedLogEntry> files = list_managed_log_files(directory);
    std::stable_sort(files.begin(), files.end(),
                     [](const ManagedLogEntry& a, const ManagedLogEntry& b) { return a.started_at > b.started_at; });
    std::optional<std::string> session_filter = handle.session_id;
    if (selection.session == "all") {
        session_filter.reset();
    } else if (selection.session == "previous") {
        session_filter = "missing";
        for (const ManagedLogEntry& file : files)
            if (file.session_id != handle.session_id) {
                session_filter = file.session_id;
                break;
            }
    }
    std::erase_if(files, [&](const ManagedLogEntry& file) {
        if (selection.category && category_of_file(file.file_path) != *selection.category) return true;
        return session_filter && file.session_id != *session_filter;
    });
    LogQuerySections result;
    if (files.size() > kMostFiles) result.truncated = true;
    // Reading decides each file's window from what the files before it kept, so it goes in
    // order; redaction and filtering, the expensive part, run side by side.
    struct Piece {
        const ManagedLogEntry* file;
        std::string category;
        std::string text;
        diagnostics::LogQueryResponse filtered;
    };
    std::vector<Piece> pieces;
    std::uint64_t budget = kQueryBudget;
    for (std::size_t index = 0; index < files.size() && index < kMostFiles; ++index) {
        const ManagedLogEntry& file = files[index];
        if (budget == 0) {
            result.truncated = true;
            break;
        }
        const std::uint64_t window = std::min(budget, kWindow);
        auto tail = read_tail(file.file_path, window);
        if (!tail) return fail(os_error_text(tail.error().second));
        if (tail->length > window) {
            result.truncated = true;
            drop_partial_first_line(tail->bytes);
        }
        budget = budget > tail->bytes.size() ? budget - tail->bytes.size() : 0;
        pieces.push_back({&file, category_of_file(file.file_path), std::move(tail->bytes), {}});
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next.fetch_add(1); i < pieces.size(); i = next.fetch_add(1)) {
            Piece& piece = pieces[i];
            diagnostics::LogQueryRequest request;
            request.sources.push_back({piece.category, diagnostics::redact_text(text::decode_utf8_lossy(std::move(piece.text)))});
            request.category = selection.category;
            request.minimum_level = selection.minimum_level;
            request.search = selection.search;
            request.since = selection.since;
            request.until = selection.until;
            request.limit = 10000;
            piece.filtered = diagnostics::query_logs(request);
        }
    };
    {
        const std::size_t helpers =
            std::min<std::size_t>(pieces.size(), std::max(1u, std::thread::hardware_concurrency())) - (pieces.empty() ? 0 : 1);
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < helpers; ++i) {
            try {
                threads.emplace_back(work);
            } catch (const std::system_error&) {
                break;  // the caller's thread does the rest
            }
        }
        work();
    }
    for (Piece& piece : pieces) {
        result.truncated = result.truncated || piece.filtered.truncated;
        if (piece.filtered.content.empty()) continue;
        const fs::path relative = piece.file->file_path.lexically_relative(directory);
        if (relative.empty() || *relative.begin() == "..") return fail(std::string("Invalid log path"));
        result.sections.push_back({"logs/" + relative.generic_string(), piece.category, piece.filtered.content + "\n"});
    }
    return result;
}

Result<LogQueryResult, std::string> query_ombly_logs(const LoggingHandle& handle, const LogSelection& selection) {
    auto queried = query_logs(handle, selection);
    if (!queried) return fail(queried.error());
    diagnostics::LogQueryRequest merge;
    for (LogQuerySection& section : queried->sections) merge.sources.push_back({section.category, std::move(section.text)});
    merge.limit = 2000;
    diagnostics::LogQueryResponse merged = diagnostics::query_logs(merge);
    return LogQueryResult{std::move(merged.content), queried->truncated || merged.truncated, merged.matched_lines};
}

Result<LogReadResult, std::string> read_ombly_log(const LoggingHandle& handle) {
    if (handle.unavailable_reason) return fail("Application file logging is unavailable: " + *handle.unavailable_reason);
    (void)request_flush(*handle.runtime);
    fs::path current;
    {
        std::shared_lock lock(handle.runtime->settings_mutex);
        current = handle.runtime->directory_settings.current_file;
    }
    auto tail = read_tail(current, kWindow);
    if (!tail) {
        static constexpr const char* kSteps[] = {"Unable to open the log file: ", "Unable to inspect the log file: ",
                                                 "Unable to seek in the log file: ", "Unable to read the log file: "};
        return fail(kSteps[tail.error().first] + os_error_text(tail.error().second));
    }
    LogReadResult result;
    result.path = current.string();
    result.truncated = tail->length > kWindow;
    if (result.truncated) drop_partial_first_line(tail->bytes);
    result.content = text::decode_utf8_lossy(std::move(tail->bytes));
    if (result.truncated) result.content.insert(0, kOmissionNote);
    std::uint64_t lines = static_cast<std::uint64_t>(std::count(result.content.begin(), result.content.end(), '\n'));
    if (!result.content.empty() && result.content.back() != '\n') ++lines;
    result.target_line = lines == 0 ? 1 : lines;
    return result;
}

json::Value encode_query_result(const LogQueryResult& result) {
    json::Object object;
    object.append_new("content", result.content);
    object.append_new("truncated", result.truncated);
    object.append_new("matchedLines", result.matched_lines);
    return json::Value(std::move(object));
}

json::Value encode_read_result(const LogReadResult& result) {
    json::Object object;
    object.append_new("path", result.path);
    object.append_new("content", result.content);
    object.append_new("target_line", result.target_line);
    object.append_new("truncated", result.truncated);
    return json::Value(std::move(object));
}

}  // namespace ombly::logging
