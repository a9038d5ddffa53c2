// The console driver's request line: any bytes in, exactly one answer out. Every answer is one
// line of JSON with `ok` and, when it fails, an error with a code and a message; a request
// whose `id` could be read keeps it.
//
// Commands that read or change files, run Git or touch the network are swapped for a command
// this build does not serve before the line is handled, so the run cannot reach outside the
// process; their envelopes are still read, and their payload rules are fuzzed by the targets
// of the path rules. The pure commands run as given.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/reader.h"
#include "json/writer.h"
#include "runtime/core.h"

namespace {

constexpr std::array<std::string_view, 17> kPureCommands = {
    "core.ping",
    "search.actions",
    "markdown.render",
    "document.classifyText",
    "diagnostics.redactText",
    "diagnostics.resolveLogChannel",
    "diagnostics.encodeLogBatch",
    "diagnostics.prepareLogEvent",
    "diagnostics.parseLogFilter",
    "diagnostics.composeLogFilter",
    "diagnostics.formatLogRecords",
    "diagnostics.planLogRetention",
    "diagnostics.planLogCollection",
    "diagnostics.buildManifest",
    "git.fetchPlan",
    "git.executionInspect",
    "no.such.command",
};

bool is_pure(std::string_view command) {
    for (std::string_view pure : kPureCommands) {
        if (command == pure) return true;
    }
    return false;
}

// The line to hand the core: the input, or the input with a command swapped for one that
// stays inside the process. Text that is not a JSON object goes through unchanged.
std::string confined(std::string_view line) {
    auto parsed = ombly::json::parse(line);
    if (!parsed || !parsed->is_object()) return std::string(line);
    ombly::json::Value* command = parsed->as_object().find("command");
    if (!command || !command->is_string() || is_pure(command->as_string())) return std::string(line);
    *command = ombly::json::Value("no.such.command");
    auto text = ombly::json::write(*parsed);
    return text ? *text : std::string(line);
}

std::string_view text_at(const ombly::json::Value& value, std::string_view key) {
    const ombly::json::Value* member = value.find(key);
    return member && member->is_string() ? std::string_view(member->as_string()) : std::string_view();
}

void check_answer(const std::string& request, const std::string& answer) {
    if (answer.find('\n') != std::string::npos) std::abort();  // one line per answer
    auto parsed = ombly::json::parse(answer);
    if (!parsed || !parsed->is_object()) std::abort();
    const ombly::json::Value* ok = parsed->find("ok");
    if (!ok || !ok->is_bool()) std::abort();
    bool envelope_read = true;
    if (!ok->as_bool()) {
        const ombly::json::Value* error = parsed->find("error");
        if (!error || text_at(*error, "code").empty() || text_at(*error, "message").empty()) std::abort();
        // Every request that parses as JSON holds only valid text, so its answer can be written.
        if (text_at(*error, "message") == "Could not encode core response") std::abort();
        envelope_read = text_at(*error, "message") != "Invalid JSON request";
    }
    auto sent = ombly::json::parse(request);
    if (!sent || !sent->is_object() || !envelope_read) return;
    const ombly::json::Value* id = sent->find("id");
    const ombly::json::Value* answered = parsed->find("id");
    if (id && !(answered && *answered == *id)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line = confined(std::string_view(reinterpret_cast<const char*>(data), size));
    ombly::Core core;
    check_answer(line, core.handle(line));
    return 0;
}
