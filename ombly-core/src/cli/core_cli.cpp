#include "cli/core_cli.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/standard_options.h"
#include "json/reader.h"
#include "json/writer.h"
#include "platform/threads/task_pool.h"
#include "runtime/admitted_request.h"
#include "runtime/core_request.h"

namespace ombly {

namespace {

// Answers, one line each, from any number of threads. The thread that finds no write under
// way writes its line and every line queued meanwhile in one go: an answer alone goes out at
// once, and a burst of answers costs a few writes rather than one each.
class LineWriter {
public:
    void write(const std::string& line) {
        std::unique_lock lock(mutex_);
        pending_.append(line);
        pending_.push_back('\n');
        if (writing_) return;  // the writer under way takes this line along
        writing_ = true;
        while (!pending_.empty()) {
            writing_now_.swap(pending_);
            lock.unlock();
            std::fwrite(writing_now_.data(), 1, writing_now_.size(), stdout);
            std::fflush(stdout);
            writing_now_.clear();
            lock.lock();
        }
        writing_ = false;
    }

private:
    std::mutex mutex_;
    std::string pending_;
    std::string writing_now_;  // only the thread that is writing touches it
    bool writing_ = false;
};

// The key of a cancel line: an object whose only member `cancel` is a string.
std::optional<std::string> cancel_key(const json::Value& line) {
    if (!line.is_object() || line.as_object().size() != 1) return std::nullopt;
    const json::Value* key = line.find("cancel");
    if (!key || !key->is_string()) return std::nullopt;
    return key->as_string();
}

std::string cancel_answer(const std::string& key, bool found) {
    json::Object answer;
    answer.append_new("cancel", json::Value(key));
    answer.append_new("found", json::Value(found));
    auto text = json::write(json::Value(std::move(answer)));
    return text ? *text : std::string(R"({"cancel":null,"found":false})");
}

int run_sequential(Core& core, LineWriter& out) {
    std::string line;
    while (std::getline(std::cin, line)) out.write(core.handle(line));
    return 0;
}

// A concurrent session's workers: a bounded number, so that a flood of lines waits in the
// queue instead of starting a thread each, and enough that slow requests (a fetch that waits on
// a prompt) leave others room. Two serve quick requests; more start only while long ones hold
// the workers there are.
constexpr std::size_t kEagerWorkers = 2;
std::size_t most_workers() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 4, 16); }

int run_concurrent(Core& core, LineWriter& out) {
    platform::TaskPool workers("ombly-request", kEagerWorkers, most_workers());
    std::string line;
    while (std::getline(std::cin, line)) {
        // Each line is parsed once, here. A cancel line is answered at once, even while every
        // worker is busy; any other line is admitted (registered under its key, so that a later
        // cancel line finds it even while it waits for a worker) and served by a worker.
        auto parsed = json::parse(line, request_read_options());
        if (parsed) {
            if (auto key = cancel_key(*parsed)) {
                out.write(cancel_answer(*key, core.cancel_operation(*key)));
                continue;
            }
        }
        auto admitted = std::make_shared<AdmittedRequest>(core.admit(line, std::move(parsed)));
        workers.submit([&core, &out, admitted] { out.write(core.serve_admitted(std::move(*admitted))); });
    }
    return 0;  // the pool serves every admitted request before it is joined
}

constexpr std::string_view kUsage =
    "usage: ombly-core-cli [--concurrent] < requests\n"
    "Reads one core request per line on standard input and writes one response per line.\n"
    "\n"
    "  --concurrent  serve the lines on a pool of workers and answer each when it is done;\n"
    "                a line {\"cancel\":\"KEY\"} cancels the request under KEY\n"
    "  --help        print this help and exit\n"
    "  --version     print the version and exit\n";

}  // namespace

int run_core_cli(Core& core, int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ProgramDescription program{"ombly-core-cli", kUsage,
                                     [](std::string_view argument) { return argument == "--concurrent"; }};
    if (auto answered = answer_standard_options(program, arguments)) return *answered;
    std::ios::sync_with_stdio(false);
    const bool concurrent = !arguments.empty();
    LineWriter out;
    return concurrent ? run_concurrent(core, out) : run_sequential(core, out);
}

}  // namespace ombly
