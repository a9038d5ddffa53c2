// The Git reads of the core next to the same Git command lines run directly. The benchmark
// builds its repositories itself with git fast-import: a wide tree with modified and untracked
// files, and a long history with merges, branches, tags and one large file rewritten many
// times. Each row times the core command (through the request entry, JSON included) and the
// Git command lines it runs, started directly, and prints the ratio of the medians.
//
//   git_reads_bench                 small sizes (a casual run takes seconds)
//   git_reads_bench --size full     50,000 files, 100,000 commits, 500 branches and tags,
//                                   a 20,000-line file rewritten 500 times
//   git_reads_bench --runs N        repetitions per row (default 5)
//   git_reads_bench --dir D         generate into D and keep it; reuse D when it already holds
//                                   the repositories (for repeated runs)
//   git_reads_bench --only TEXT     only the rows whose name contains TEXT
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "git/history/session_store.h"
#include "git/repository/git_result.h"
#include "platform/process/bounded_run.h"
#include "platform/process/owned_process.h"
#include "json/reader.h"
#include "runtime/command_call.h"
#include "runtime/core.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Arguments = std::vector<std::string>;

struct Sizes {
    int files, modified, untracked;
    int commits, merge_every, branches, tags, big_lines, rewrites;
};

constexpr Sizes kSmall{2000, 200, 200, 6000, 50, 20, 20, 2000, 30};
constexpr Sizes kFull{50000, 5000, 5000, 100000, 50, 500, 500, 20000, 500};

std::string run_git(const std::string& directory, Arguments arguments, const std::string& input = {}) {
    ombly::platform::Command command{"git", std::move(arguments), directory};
    command.set_env("GIT_OPTIONAL_LOCKS", "0");
    std::optional<std::span<const char>> stdin_bytes;
    if (!input.empty()) stdin_bytes = std::span<const char>(input.data(), input.size());
    ombly::platform::BoundedRunLimits limits;
    limits.output_limit = std::numeric_limits<std::size_t>::max();
    return ombly::platform::run_bounded(command, stdin_bytes, {}, limits).stdout_bytes;
}

// Runs Git until it has printed `lines` lines (or ended), then ends it: what a first history
// page asks of the Git process behind it.
void run_git_until_lines(const std::string& directory, Arguments arguments, std::size_t lines) {
    ombly::platform::Command command{"git", std::move(arguments), directory};
    command.set_env("GIT_OPTIONAL_LOCKS", "0");
    auto process = ombly::platform::OwnedProcess::spawn(command, ombly::platform::SpawnOptions{});
    if (!process) return;
    const int out = process->stdout_pipe().get();
    std::array<char, 8192> buffer{};
    std::size_t seen = 0;
    while (seen < lines) {
        pollfd entry{out, POLLIN, 0};
        ::poll(&entry, 1, 10);
        const ssize_t n = ::read(out, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) continue;
        seen += static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + n, '\n'));
    }
    process->terminate_tree();
}

void append_blob(std::string& stream, const std::string& path, const std::string& content) {
    stream += "M 100644 inline " + path + "\ndata " + std::to_string(content.size()) + "\n" + content + "\n";
}

void append_commit_header(std::string& stream, const std::string& ref, int mark, int when) {
    const std::string message = "commit " + std::to_string(mark);
    stream += "commit " + ref + "\nmark :" + std::to_string(mark) + "\nauthor A <a@example.com> " + std::to_string(1700000000 + when) +
              " +0200\ncommitter A <a@example.com> " + std::to_string(1700000000 + when) + " +0200\ndata " +
              std::to_string(message.size()) + "\n" + message + "\n";
}

// One commit with `files` files; then `modified` of them changed and `untracked` new ones.
void make_wide_repository(const std::string& root, const Sizes& sizes) {
    run_git(root, {"init", "-q", "-b", "main"});
    std::string stream;
    append_commit_header(stream, "refs/heads/main", 1, 0);
    for (int i = 0; i < sizes.files; ++i) {
        const std::string number = std::to_string(i);
        std::string path = "d";
        path.append(std::to_string(i % 100)).append("/f").append(number).append(".txt");
        append_blob(stream, path, std::string("file ").append(number).append("\n"));
    }
    run_git(root, {"fast-import", "--quiet"}, stream);
    run_git(root, {"reset", "-q", "--hard", "main"});
    for (int i = 0; i < sizes.modified; ++i) {
        std::ofstream(root + "/d" + std::to_string(i % 100) + "/f" + std::to_string(i) + ".txt") << "changed " << i << "\n";
    }
    for (int i = 0; i < sizes.untracked; ++i) {
        fs::create_directories(root + "/new" + std::to_string(i % 50));
        std::ofstream(root + "/new" + std::to_string(i % 50) + "/u" + std::to_string(i) + ".txt") << "untracked\n";
    }
}

std::string big_file(int lines, int version) {
    std::string content;
    content.reserve(static_cast<std::size_t>(lines) * 24);
    for (int line = 0; line < lines; ++line) {
        // Every rewrite changes a different tenth of the lines, so blame spreads over many commits.
        const int owner = (line % 10 == version % 10) ? version : (line % 10);
        content += "line " + std::to_string(line) + " v" + std::to_string(owner) + "\n";
    }
    return content;
}

// A main line of commits with a merged side commit every `merge_every` commits, the big file
// rewritten in `rewrites` of them, then branches and tags spread over the history.
void make_history_repository(const std::string& root, const Sizes& sizes) {
    run_git(root, {"init", "-q", "-b", "main"});
    std::string stream;
    int mark = 0;
    int previous = 0;
    const int rewrite_every = std::max(1, sizes.commits / sizes.rewrites);
    int rewrites = 0;
    for (int i = 1; i <= sizes.commits; ++i) {
        if (sizes.merge_every > 0 && i % sizes.merge_every == 0 && previous != 0) {
            const int side = ++mark;
            append_commit_header(stream, "refs/heads/side", side, i);
            stream += "from :" + std::to_string(previous) + "\n";
            append_blob(stream, "side/s" + std::to_string(i) + ".txt", "side\n");
            const int merge = ++mark;
            append_commit_header(stream, "refs/heads/main", merge, i);
            stream += "from :" + std::to_string(previous) + "\nmerge :" + std::to_string(side) + "\n";
            previous = merge;
            continue;
        }
        const int current = ++mark;
        append_commit_header(stream, "refs/heads/main", current, i);
        if (previous != 0) stream += "from :" + std::to_string(previous) + "\n";
        if (rewrites < sizes.rewrites && (i == 1 || i % rewrite_every == 0)) {
            append_blob(stream, "big.txt", big_file(sizes.big_lines, ++rewrites));
        } else {
            append_blob(stream, "small/f" + std::to_string(i % 1000) + ".txt", std::to_string(i) + "\n");
        }
        previous = current;
    }
    for (int b = 0; b < sizes.branches; ++b) {
        stream += "reset refs/heads/branch-" + std::to_string(b) + "\nfrom :" + std::to_string(1 + (b * 7919) % mark) + "\n\n";
    }
    for (int t = 0; t < sizes.tags; ++t) {
        stream += "reset refs/tags/v" + std::to_string(t) + "\nfrom :" + std::to_string(1 + (t * 104729) % mark) + "\n\n";
    }
    run_git(root, {"fast-import", "--quiet"}, stream);
    run_git(root, {"reset", "-q", "--hard", "main"});
}

std::string request(ombly::Core& core, const std::string& command, const std::string& payload) {
    return core.handle(R"({"id":"b","command":")" + command + R"(","payload":)" + payload + "}");
}

std::string json_text(const std::string& text) { return "\"" + text + "\""; }

double seconds_of(const std::function<void()>& body) {
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// This process's CPU time (all its threads, user and system; children not included).
double cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

struct Row {
    std::string name;
    std::function<void()> core;
    std::function<void()> direct;
};

void run_rows(const std::vector<Row>& rows, int runs, const std::string& only) {
    // Wall time decides the ratio; the CPU columns are this process's own work per run (the core's
    // serial work on top of Git, and the cost of starting Git directly), which load disturbs less.
    std::printf("%-28s %12s %12s %8s %12s %12s\n", "row", "core ms", "git ms", "ratio", "core cpu ms", "git cpu ms");
    for (const Row& row : rows) {
        if (row.name.find(only) == std::string::npos) continue;
        row.core();  // warm caches once for both sides
        row.direct();
        std::vector<double> core, direct, core_cpu, direct_cpu;
        for (int i = 0; i < runs; ++i) {
            // Alternate the sides so that drift in the machine's load hits both alike.
            double cpu = cpu_seconds();
            core.push_back(seconds_of(row.core));
            core_cpu.push_back(cpu_seconds() - cpu);
            cpu = cpu_seconds();
            direct.push_back(seconds_of(row.direct));
            direct_cpu.push_back(cpu_seconds() - cpu);
        }
        const double c = median(core) * 1000;
        const double d = median(direct) * 1000;
        std::printf("%-28s %12.1f %12.1f %8.3f %12.1f %12.1f\n", row.name.c_str(), c, d, c / d, median(core_cpu) * 1000,
                    median(direct_cpu) * 1000);
        std::fflush(stdout);
    }
}

// The argument lists the core ran for one command, in order: the command's handler run under a
// request context whose invocation log collects every Git run.
std::vector<Arguments> recorded_runs(ombly::Core& core, const std::string& command, const std::string& payload) {
    std::vector<Arguments> runs;
    ombly::RequestContext context(core);
    ombly::git::repository::InvocationScope scope(context);
    const std::optional<std::string> id;
    const auto name = ombly::core_command_from_name(command);
    ombly::CommandCall call{*name, id, ombly::json::parse(payload).value(), context};
    (void)core.handler_for(*name)(call);
    for (const auto& invocation : scope.collected()) runs.push_back(invocation.arguments);
    return runs;
}

// The cursor of a page answer, found without parsing the whole answer (the caller's parse is
// not the core's work).
std::string next_cursor(const std::string& response) {
    constexpr std::string_view kKey = "\"nextCursor\":\"";
    const std::size_t at = response.rfind(kKey);
    if (at == std::string::npos) return {};
    const std::size_t start = at + kKey.size();
    return response.substr(start, response.find('"', start) - start);
}

long max_rss_kib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    Sizes sizes = kSmall;
    int runs = 5;
    std::string kept;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--size" && std::string(argv[i + 1]) == "full") sizes = kFull;
        if (flag == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        if (flag == "--dir") kept = argv[i + 1];
        if (flag == "--only") only = argv[i + 1];
    }
    std::string base = kept;
    if (base.empty()) {
        char pattern[] = "/tmp/ombly-git-reads-bench-XXXXXX";
        base = ::mkdtemp(pattern);
    }
    const std::string wide = base + "/wide";
    const std::string history = base + "/history";
    const bool reuse = !kept.empty() && fs::exists(history + "/.git") && fs::exists(wide + "/.git");
    if (reuse) {
        std::printf("reusing the repositories in %s\n\n", base.c_str());
    } else {
        fs::create_directories(wide);
        fs::create_directories(history);
        std::printf("generating: %d files (%d modified, %d untracked); %d commits, %d branches, %d tags, %d-line file x%d\n",
                    sizes.files, sizes.modified, sizes.untracked, sizes.commits, sizes.branches, sizes.tags, sizes.big_lines,
                    sizes.rewrites);
        const double generation = seconds_of([&] {
            make_wide_repository(wide, sizes);
            make_history_repository(history, sizes);
        });
        std::printf("generated in %.1f s\n\n", generation);
    }

    ombly::Core core;
    const std::string wide_payload = "{\"root\":" + json_text(wide) + "}";
    const std::string history_root = "\"root\":" + json_text(history);
    const Arguments log_tail = {"--topo-order", "--decorate=short", "--decorate-refs-exclude=refs/ombly/*"};
    const auto stream_arguments = [&](const std::string& count) {
        Arguments arguments{"log", "--exclude=refs/ombly/*", "--all"};
        arguments.insert(arguments.end(), log_tail.begin(), log_tail.end());
        for (const char* argument : {"-n"}) arguments.emplace_back(argument);
        arguments.push_back(count);
        arguments.emplace_back("--date=format:%Y/%m/%d %H:%M %z");
        arguments.emplace_back("--pretty=format:%H%x1f%h%x1f%P%x1f%an%x1f%ae%x1f%ad%x1f%s%x1f%D");
        return arguments;
    };
    const auto replay = [](const std::string& directory, const std::vector<Arguments>& lines) {
        return [directory, lines] {
            for (const Arguments& arguments : lines) run_git(directory, arguments);
        };
    };
    const auto close_page = [&](const std::string& response) {
        const std::string cursor = next_cursor(response);
        if (!cursor.empty())
            request(core, "git.historyCursorClose", "{" + history_root + ",\"cursor\":" + json_text(cursor) + "}");
    };

    const std::string deep_offset = "{" + history_root + ",\"offset\":4500,\"limit\":300}";
    const std::string blame = "{" + history_root + ",\"path\":\"big.txt\"}";
    const std::string references = "{" + history_root + "}";
    std::vector<Row> rows;
    rows.push_back({"git.status", [&] { request(core, "git.status", wide_payload); },
                    replay(wide, {{"rev-parse", "--show-toplevel"},
                                  {"branch", "--show-current"},
                                  {"-c", "core.quotepath=false", "status", "--porcelain=v2", "--ignore-submodules=none",
                                   "-z", "--untracked-files=all"},
                                  {"rev-list", "--left-right", "--count", "@{upstream}...HEAD"}})});
    rows.push_back({"history first page (cursor)",
                    [&] { close_page(request(core, "git.historyPage", "{" + history_root + ",\"limit\":300}")); },
                    [&] { run_git_until_lines(history, stream_arguments("5000"), 301); }});
    rows.push_back({"history full walk (cursor)",
                    [&] {
                        std::string cursor;
                        while (true) {
                            const std::string payload =
                                "{" + history_root + ",\"limit\":300" + (cursor.empty() ? std::string() : ",\"cursor\":" + json_text(cursor)) + "}";
                            cursor = next_cursor(request(core, "git.historyPage", payload));
                            if (cursor.empty()) break;
                        }
                    },
                    replay(history, {stream_arguments("5000")})});
    rows.push_back({"history offset 4500", [&] { request(core, "git.historyPage", deep_offset); },
                    replay(history, recorded_runs(core, "git.historyPage", deep_offset))});
    rows.push_back({"git.blame big.txt", [&] { request(core, "git.blame", blame); },
                    replay(history, recorded_runs(core, "git.blame", blame))});
    rows.push_back({"git.references", [&] { request(core, "git.references", references); },
                    replay(history, recorded_runs(core, "git.references", references))});
    run_rows(rows, runs, only);

    const long before = max_rss_kib();
    std::string cursor;
    std::size_t pages = 0;
    do {
        const std::string payload = "{" + history_root + ",\"limit\":50" + (cursor.empty() ? std::string() : ",\"cursor\":" + json_text(cursor)) + "}";
        cursor = next_cursor(request(core, "git.historyPage", payload));
        ++pages;
    } while (!cursor.empty());
    std::printf(
        "\nwalk of %zu pages of 50: peak RSS of this process %ld KiB before, %ld KiB after; sessions left: %zu\n",
        pages, before, max_rss_kib(), core.history_sessions().stored_session_count());
    if (kept.empty()) fs::remove_all(base);
    return 0;
}
