// The application log next to plain text tools.
//
// Writing: one million records (three fields, one in ten carrying a secret or a path) built,
// redacted, formatted and written by the log writer, next to a `perl -pe` script that applies
// the same substitutions and line format to the same input. Also: a producer paced at 20,000
// records per second must see no drops.
// Query: about 10 MiB of log files searched by the log query, next to
// `grep -ih | sort | tail -n 2000` over the same files.
//
//   cmake --build <build> --target ombly_logging_bench && <build>/bench/ombly_logging_bench
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "logging/log_entry_points.h"
#include "logging/log_query.h"
#include "logging/log_startup.h"
#include "logging/log_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace ombly::logging;
using Clock = std::chrono::steady_clock;

struct Input {
    AppLogLevel level;
    std::string scope, message;
    LogFields fields;
};

std::vector<Input> make_inputs(std::size_t count) {
    std::mt19937_64 random(7);
    static const char* kScopes[] = {"git.fetch", "lsp.index", "run.process", "app.workspace", "plugins.load"};
    static const char* kMessages[] = {"fetch finished for the repository", "indexing step completed",
                                      "process exited with status", "workspace opened with modules",
                                      "plugin catalogue refreshed"};
    static const char* kSecrets[] = {"password=hunter2", "ghp_abcdefghijklmnop1234", "/home/alice/work/pom.xml",
                                     "https://bob:pw1234@git.example.com/r.git", "C:\\Users\\carol\\x.txt"};
    std::vector<Input> inputs;
    inputs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Input input{static_cast<AppLogLevel>(random() % 3), kScopes[random() % 5], kMessages[random() % 5], {}};
        input.fields["duration_ms"] = std::to_string(random() % 5000);
        input.fields["module"] = "module-" + std::to_string(random() % 400);
        input.fields["status"] = "ok";
        if (i % 10 == 0) {
            const char* secret = kSecrets[random() % 5];
            if (random() % 2) input.message += std::string(" ") + secret;
            else input.fields["status"] = secret;
        }
        inputs.push_back(std::move(input));
    }
    return inputs;
}

LoggingEnvironment environment_in(const fs::path& root) {
    LoggingEnvironment environment;
    environment.local_data = root / "local";
    environment.config_dir = root / "config";
    environment.temp_dir = root / "tmp";
    environment.identifier = "app.ombly.bench";
    environment.version = "0";
    return environment;
}

std::size_t queued(LogRuntime& runtime) {
    std::lock_guard lock(runtime.queue_mutex);
    return runtime.writer_queue.queued_records.size();
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double run_shell(const std::string& command) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    return seconds_since(start);
}

// The same substitutions and line format in perl, over "level\tscope\tmessage\tk=v..." lines.
const char* kPerlScript = R"PERL(
BEGIN { $seq = 0; $pid = $$; }
chomp;
my ($level, $scope, $message, @fields) = split /\t/;
sub red {
  my $t = shift;
  $t =~ s/\b(authorization)\s*[:=]\s*(?:bearer|basic)\s+[^\s,;&]+/$1=<redacted>/gi;
  $t =~ s/\b((?:access[_-]?|refresh[_-]?)?token|authorization|password|secret|api[_-]?key|cookie)(?:\\?["'])?\s*[:=]\s*(?:\\"(?:\\.|[^"\\])*\\"|"(?:\\.|[^"\\])*(?:"|$)|'[^']*(?:'|$)|[^\s,;&]+)/$1=<redacted>/gi;
  $t =~ s/([?&](?:access_token|api_key|token|key|auth))=[^&#\s]+/$1=<redacted>/gi;
  $t =~ s/\b(?:gh[pousr]_[a-z0-9_]{8,}|github_pat_[a-z0-9_]{8,}|sk-[a-z0-9_-]{8,})\b/<redacted>/gi;
  $t =~ s/(?:\/(?:Users|home)\/[^\/\s]+|[A-Z]:\\Users\\[^\\\s]+)/<HOME>/gi;
  $t =~ s/\r\n/\\n/g; $t =~ s/\n/\\n/g; $t =~ s/\r/\\r/g;
  $t =~ s/\b(authorization)\s*[:=]\s*(?:bearer|basic)\s+[^\s,;]+/$1=<redacted>/gi;
  $t =~ s/\b(token|authorization|password|secret|api[_-]?key|cookie)\s*[:=]\s*[^\s,;]+/$1=<redacted>/gi;
  $t =~ s/([?&](?:token|key|api_key|access_token|auth))=[^&#\s]+/$1=<redacted>/gi;
  $t =~ s/\b(?:gh[pousr]_[a-z0-9_]{8,}|github_pat_[a-z0-9_]{8,}|sk-[a-z0-9_-]{8,})\b/<redacted>/gi;
  $t =~ s/\b([a-z][a-z0-9+.-]*:\/\/)[^\/\s@:]*:[^\/\s@]*@/$1<redacted>@/gi;
  $t =~ s/(?:"(?:[A-Z]:[\\\/]|\\\\)[^"]+"|'(?:[A-Z]:[\\\/]|\\\\)[^']+'|\b[A-Z]:[\\\/][^\s"'<>|,;]+|\\\\[^\s"'<>|,;]+)/<redacted_path>/gi;
  $t =~ s/(^|[\s=(\[{,"'])\/[A-Za-z0-9._~+@%-][^\s"'<>|,;:]*/$1<redacted_path>/g;
  return $t;
}
my @t = gmtime(time);
my $line = sprintf("%04d-%02d-%02dT%02d:%02d:%02d.000Z %-5s [session=0badcafe] [scope=%s] %s schema_version=1 category=application sequence=%020d process_id=%d",
  $t[5]+1900, $t[4]+1, $t[3], $t[2], $t[1], $t[0], $level, $scope, red($message), ++$seq, $pid);
for my $f (sort @fields) {
  my ($k, $v) = split /=/, $f, 2;
  $v = red($v);
  if ($v =~ /^[A-Za-z0-9._\/\-:+<>]+$/) { $line .= " $k=$v"; }
  else { $v =~ s/\\/\\\\/g; $v =~ s/"/\\"/g; $line .= " $k=\"$v\""; }
}
$_ = "$line\n";
)PERL";

void bench_writer(const fs::path& root, const std::vector<Input>& inputs) {
    {
        std::ofstream input(root / "input.tsv", std::ios::binary);
        for (const Input& in : inputs) {
            input << level_text(in.level) << '\t' << in.scope << '\t' << in.message;
            for (const auto& [key, value] : in.fields) input << '\t' << key << '=' << value;
            input << '\n';
        }
        std::ofstream(root / "format.pl") << kPerlScript;
    }
    const double perl = run_shell("perl -p " + (root / "format.pl").string() + " < " +
                                  (root / "input.tsv").string() + " > " + (root / "perl.out").string());

    auto started = start_file_logging(environment_in(root / "writer"));
    if (!started) {
        std::fprintf(stderr, "logging did not start: %s\n", started.error().c_str());
        return;
    }
    LoggingHandle& handle = **started;
    const auto start = Clock::now();
    for (const Input& in : inputs) {
        // Back-pressure for the measurement only: the queue's limits would otherwise drop.
        while (queued(*handle.runtime) > 5000) std::this_thread::yield();
        write_record(handle, in.level, in.scope, in.message, in.fields);
    }
    request_flush(*handle.runtime);
    const double ombly = seconds_since(start);

    // The caller's share: building and formatting on one thread without the queue.
    const auto build_start = Clock::now();
    std::size_t bytes = 0;
    for (const Input& in : inputs)
        bytes += format_log_line(build_log_record(in.level, in.scope, in.message, in.fields, handle.runtime->profile),
                                 handle.session_id).size();
    const double build_only = seconds_since(build_start);

    std::printf("writer: %zu records  ombly %.2f s  perl -pe %.2f s  ratio %.2fx  (build+format alone %.2f s, %zu MB)\n",
                inputs.size(), ombly, perl, ombly / perl, build_only, bytes >> 20);
    std::printf("writer: dropped_events %llu write_failures %llu\n",
                static_cast<unsigned long long>(settings_snapshot(*handle.runtime).dropped_events),
                static_cast<unsigned long long>(settings_snapshot(*handle.runtime).write_failures));
}

void bench_paced(const fs::path& root, const std::vector<Input>& inputs) {
    auto started = start_file_logging(environment_in(root / "paced"));
    if (!started) return;
    LoggingHandle& handle = **started;
    const std::size_t count = std::min<std::size_t>(inputs.size(), 100000);  // 5 seconds at 20,000/s
    const auto start = Clock::now();
    for (std::size_t i = 0; i < count; ++i) {
        const auto due = start + std::chrono::microseconds(i * 50);
        if (Clock::now() < due) std::this_thread::sleep_until(due);
        const Input& in = inputs[i];
        write_record(handle, in.level, in.scope, in.message, in.fields);
    }
    request_flush(*handle.runtime);
    std::printf("paced: %zu records at 20,000/s in %.2f s  dropped_events %llu\n", count, seconds_since(start),
                static_cast<unsigned long long>(settings_snapshot(*handle.runtime).dropped_events));
}

void bench_query(const fs::path& root, const std::vector<Input>& inputs) {
    auto started = start_file_logging(environment_in(root / "query"));
    if (!started) return;
    LoggingHandle& handle = **started;
    const fs::path logs = current_log_directory(handle) / "application";
    std::size_t index = 0;
    for (int file = 0; file < 5; ++file) {
        std::string text;
        while (text.size() < (2u << 20) - 4096) {
            const Input& in = inputs[index++ % inputs.size()];
            AppLogRecord record = build_log_record(in.level, in.scope, in.message, in.fields, {});
            text += format_log_line(record, "0badcafe");
        }
        char name[96];
        std::snprintf(name, sizeof name, "ombly.2026-01-0%dT10-00-00.000+0000.0badcafe.001.log", file + 1);
        std::ofstream(logs / name, std::ios::binary) << text;
    }
    const auto start = Clock::now();
    auto result = query_ombly_logs(handle, LogSelection{{}, {}, std::string("all"), std::string("Indexing"), {}, {}});
    const double ombly = seconds_since(start);
    const double grep = run_shell("grep -ih indexing " + logs.string() + "/*.log | sort | tail -n 2000 > /dev/null");
    std::printf("query: 10 MiB  ombly %.3f s (%llu lines)  grep|sort|tail %.3f s  ratio %.2fx\n", ombly,
                static_cast<unsigned long long>(result ? result->matched_lines : 0), grep, ombly / grep);
}

}  // namespace

// Arguments name the parts to run ("writer", "paced", "query"); none runs all three.
int main(int argc, char** argv) {
    auto wanted = [&](const char* part) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]) == part) return true;
        return false;
    };
    std::string pattern = (fs::temp_directory_path() / "ombly-logging-bench-XXXXXX").string();
    const fs::path root = ::mkdtemp(pattern.data());
    const std::vector<Input> inputs = make_inputs(1000000);
    if (wanted("writer")) bench_writer(root, inputs);
    if (wanted("paced")) bench_paced(root, inputs);
    if (wanted("query")) bench_query(root, inputs);
    std::error_code ignored;
    fs::remove_all(root, ignored);
}
