#include "cli/core_cli.h"

#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"
#include "protocol/cancellation.h"
#include "runtime/core_entry.h"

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

int run_sequential(LineWriter& out) {
    std::string line;
    while (std::getline(std::cin, line)) out.write(handle_core_request(line));
    return 0;
}

int run_concurrent(LineWriter& out) {
    std::vector<std::thread> running;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (auto key = cancel_key(line)) {
            out.write(cancel_answer(*key, cancellation::cancel_operation(*key)));
            continue;
        }
        running.emplace_back([&out, request = std::move(line)] { out.write(handle_core_request(request)); });
        line.clear();
    }
    for (std::thread& thread : running) thread.join();
    return 0;
}

}  // namespace


int run_core_cli(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    bool concurrent = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--concurrent") {
            concurrent = true;
        } else if (argument == "--help" || argument == "-h") {
            std::puts("usage: ombly-core-cli [--concurrent] < requests");
            return 0;
        } else {
            std::fprintf(stderr, "ombly-core-cli: unknown option %s\n", argument.c_str());
            return 2;
        }
    }
    LineWriter out;
    return concurrent ? run_concurrent(out) : run_sequential(out);
}

}  // namespace ombly
