// The console driver with a `core.ping` that takes its time: it waits `sleepMilliseconds`
// (from the payload), checking for cancellation every millisecond, before it answers. Lets
// tests drive cancellation and deadlines through the real driver with real threads.
#include <chrono>
#include <thread>

#include "cli/core_cli.h"
#include "runtime/command_call.h"
#include "runtime/core_family.h"

namespace {

ombly::CoreResult<ombly::json::Value> slow_ping(ombly::CommandCall& call) {
    const ombly::json::Value* sleep = call.payload.find("sleepMilliseconds");
    const auto total = sleep && sleep->kind() == ombly::json::Kind::Uint ? sleep->as_uint() : 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(total);
    while (std::chrono::steady_clock::now() < until) {
        if (auto check = call.context.check_operation(); !check) {
            return ombly::fail(std::move(check).error());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ombly::serve_core_ping(call);
}

}  // namespace

int main(int argc, char** argv) {
    ombly::Core core;
    core.replace_handler_for_testing(ombly::CoreCommand::CorePing, &slow_ping);
    return ombly::run_core_cli(core, argc, argv);
}
