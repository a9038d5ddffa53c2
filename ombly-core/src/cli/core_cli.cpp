#include "cli/core_cli.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/standard_options.h"
#include "json/reader.h"
#include "json/writer.h"

namespace ombly {

namespace {

class LineWriter {
public:
    void write(const std::string& line) {
        std::lock_guard lock(mutex_);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

private:
    std::mutex mutex_;
};

// The key of a cancel line: an object whose only member `cancel` is a string.
std::optional<std::string> cancel_key(const std::string& line) {
    auto parsed = json::parse(line);
    if (!parsed || !parsed->is_object() || parsed->as_object().size() != 1) return std::nullopt;
    const json::Value* key = parsed->find("cancel");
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

// Request threads of a long session: finished ones are joined as new lines arrive, so a
// session that runs for days does not keep a stack per request it ever served.
class RequestThreads {
public:
    void start(Core& core, LineWriter& out, std::string request) {
        reap_finished();
        auto done = std::make_shared<std::atomic<bool>>(false);
        threads_.push_back(Running{std::thread([&core, &out, done, request = std::move(request)] {
                                       out.write(core.handle(request));
                                       done->store(true, std::memory_order_release);
                                   }),
                                   done});
    }
    ~RequestThreads() {
        for (Running& running : threads_) running.thread.join();
    }

private:
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void reap_finished() {
        std::erase_if(threads_, [](Running& running) {
            if (!running.done->load(std::memory_order_acquire)) return false;
            running.thread.join();
            return true;
        });
    }
    std::vector<Running> threads_;
};

int run_concurrent(Core& core, LineWriter& out) {
    RequestThreads running;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (auto key = cancel_key(line)) {
            out.write(cancel_answer(*key, core.cancel_operation(*key)));
            continue;
        }
        running.start(core, out, std::move(line));
        line.clear();
    }
    return 0;
}

constexpr std::string_view kUsage =
    "usage: ombly-core-cli [--concurrent] < requests\n"
    "Reads one core request per line on standard input and writes one response per line.\n"
    "\n"
    "  --concurrent  serve the lines at once and answer each when it is done; a line\n"
    "                {\"cancel\":\"KEY\"} cancels the request running under KEY\n"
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
