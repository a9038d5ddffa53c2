#include "platform/log/log_sink.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace ombly::platform::log {

namespace {

std::mutex& sink_lock() {
    static std::mutex lock;
    return lock;
}

// Held by shared pointer so that a record being written keeps its sink alive while another
// thread replaces it.
std::shared_ptr<const Sink>& current_sink() {
    static std::shared_ptr<const Sink> sink;
    return sink;
}

std::string_view level_name(Level level) {
    switch (level) {
        case Level::Debug: return "DEBUG";
        case Level::Info: return "INFO";
        case Level::Warn: return "WARN";
        case Level::Error: return "ERROR";
    }
    return "INFO";
}

void write_to_stderr(Level level, std::string_view target, std::string_view message) {
    if (level == Level::Debug) return;
    const std::string_view name = level_name(level);
    std::fprintf(stderr, "[%.*s %.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(target.size()), target.data(), static_cast<int>(message.size()), message.data());
}

}  // namespace

void set_sink(Sink sink) {
    auto next = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    std::lock_guard guard(sink_lock());
    current_sink() = std::move(next);
}

void write(Level level, std::string_view target, std::string_view message) {
    std::shared_ptr<const Sink> sink;
    {
        std::lock_guard guard(sink_lock());
        sink = current_sink();
    }
    if (sink) (*sink)(level, target, message);
    else write_to_stderr(level, target, message);
}

}  // namespace ombly::platform::log
