#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "build_paths.h"

namespace {

// Runs the real console driver over the lines and answers its output lines.
std::vector<std::string> run_cli(const std::vector<std::string>& lines) {
    const auto input = std::filesystem::temp_directory_path() /
                       ("ombly-diagnostics-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                        "-" + std::to_string(reinterpret_cast<std::uintptr_t>(&lines)) + ".jsonl");
    {
        std::ofstream out(input);
        for (const std::string& line : lines) out << line << '\n';
    }
    const std::string command = std::string("timeout 30 ") + OMBLY_CORE_CLI + " < '" + input.string() + "'";
    std::vector<std::string> answers;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::string current;
        for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
            if (c == '\n') {
                answers.push_back(current);
                current.clear();
            } else {
                current.push_back(static_cast<char>(c));
            }
        }
        ::pclose(pipe);
    }
    std::filesystem::remove(input);
    return answers;
}

TEST(DiagnosticsThroughTheCli, EveryCommandAnswers) {
    const std::vector<std::string> answers = run_cli({
        R"({"id":"1","command":"diagnostics.redactText","payload":{"text":"Authorization: Bearer x"}})",
        R"({"id":"2","command":"diagnostics.resolveLogChannel","payload":{"channel":"lsp/jdtls"}})",
        R"({"id":"3","command":"diagnostics.drainCoreEvents"})",
        R"({"id":"4","command":"diagnostics.parseLogFilter","payload":["op:x"]})",
        R"({"id":"5","command":"diagnostics.queryLogsV2","payload":{}})",
    });
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0], R"({"id":"1","ok":true,"data":{"redacted":"Authorization=<redacted>"}})");
    EXPECT_EQ(answers[1], R"({"id":"2","ok":true,"data":{"result":{"category":"language","relativePath":"lsp/jdtls.log"}}})");
    EXPECT_EQ(answers[2], R"({"id":"3","ok":true,"data":{"events":[],"dropped":0}})");
    EXPECT_EQ(answers[3],
              R"({"id":"4","ok":true,"data":{"terms":[{"kind":"op","value":"x","negate":false,"start":0,"end":4}],"errors":[]}})");
    EXPECT_NE(answers[4].find(R"("ok":true,"data":{"result":{"sessionSequences":{})"), std::string::npos);
}

}  // namespace
