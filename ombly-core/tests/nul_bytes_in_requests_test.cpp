// A JSON string may hold "\u0000"; the operating system reads a path or an argument only up to
// it. Every command that hands a root or an argument to the system refuses such a text with its
// own error for a bad root, and never works on the text cut at the NUL (a real repository in a
// scratch workspace, so the cut text would succeed).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "git_test_support.h"
#include "json/value.h"
#include "json/writer.h"
#include "workspace_fixture.h"

namespace ombly {
namespace {

using namespace std::string_literals;
using testing_support::ScratchWorkspace;

struct Expected {
    const char* code;
    const char* message;
    const char* details = nullptr;
};

json::Value object(std::initializer_list<std::pair<const char*, json::Value>> members) {
    json::Object out;
    for (const auto& [key, value] : members) out.append_new(key, value);
    return json::Value(std::move(out));
}

json::Value texts(std::initializer_list<std::string> items) {
    json::Array out;
    for (const std::string& item : items) out.emplace_back(item);
    return json::Value(std::move(out));
}

json::Value call(const std::string& command, const json::Value& payload) {
    Core core;
    return testing_support::call_core(core, command, json::write(payload).value());
}

std::string text_at(const json::Value& response, std::string_view pointer) {
    const json::Value* found = response.at_pointer(pointer);
    return found && found->is_string() ? found->as_string() : std::string("<none>");
}

TEST(NulBytesInRequests, EachCommandRefusesARootOrArgumentHoldingANulByte) {
    ScratchWorkspace ws;
    git_test::make_repository(ws.root());
    ws.write("src/text.txt", "needle\n");
    // The workspace, cut at the NUL by the system, would be a valid root.
    const std::string root = ws.root() + "\0/elsewhere"s;
    struct Row {
        const char* command;
        json::Value payload;
        Expected expected;
    };
    const Row rows[] = {
        {"file.read", object({{"root", json::Value(root)}, {"path", json::Value("a.txt")}}),
         {"workspace_not_found", "Workspace does not exist"}},
        {"file.write", object({{"root", json::Value(root)}, {"path", json::Value("new.txt")}, {"text", json::Value("x")}}),
         {"workspace_not_found", "Workspace does not exist"}},
        {"workspace.listDirectories", object({{"root", json::Value(root)}, {"paths", texts({""})}}),
         {"workspace_not_found", "Workspace does not exist"}},
        {"workspace.search", object({{"root", json::Value(root)}, {"query", json::Value("needle")}}),
         {"workspace_not_found", "Workspace does not exist"}},
        {"git.status", object({{"root", json::Value(root)}}), {"invalid_request", "Path contains a NUL byte"}},
        {"git.command", object({{"root", json::Value(ws.root())}, {"arguments", texts({"log\0--oneline"s})}}),
         {"process_start_failed", "Could not start Git", "Process argument contains a NUL byte"}},
        {"workspace.repositories", object({{"root", json::Value(root)}}), {"invalid_request", "Path contains a NUL byte"}},
    };
    for (const Row& row : rows) {
        const json::Value response = call(row.command, row.payload);
        EXPECT_EQ(text_at(response, "/error/code"), row.expected.code) << row.command << " " << *json::write(response);
        EXPECT_EQ(text_at(response, "/error/message"), row.expected.message) << row.command;
        EXPECT_EQ(text_at(response, "/error/details"), row.expected.details ? row.expected.details : "<none>")
            << row.command;
    }
    EXPECT_FALSE(std::filesystem::exists(ws.path("new.txt"))) << "file.write wrote into the cut root";
}

TEST(NulBytesInRequests, ARequestPathHoldingANulByteIsNoRelativePath) {
    ScratchWorkspace ws;
    ws.write("a.txt", "a");
    const json::Value path("a.txt\0.java"s);
    for (const auto& [command, payload] :
         {std::pair{"file.read", object({{"root", json::Value(ws.root())}, {"path", path}})},
          std::pair{"file.write", object({{"root", json::Value(ws.root())}, {"path", path}, {"text", json::Value("x")}})}}) {
        EXPECT_EQ(text_at(call(command, payload), "/error/message"), "Path must be relative to the workspace") << command;
    }
    EXPECT_EQ(ws.read("a.txt"), "a");
}

}  // namespace
}  // namespace ombly
