// The options every Ombly program answers alike, before it opens any window, file or
// connection: "--help" (or "-h") prints the usage on standard output and "--version" prints
// "<program> <version>", both ending the program with status 0; an argument the program does
// not take is reported on standard error and ends it with status 2.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ombly {

inline constexpr int kUsageErrorStatus = 2;

struct ProgramDescription {
    std::string_view name;   // as the user types it: "ombly-core-cli"
    std::string_view usage;  // the whole help text, ending with a newline
    // Whether the program takes `argument` (an option of its own or an operand).
    bool (*takes)(std::string_view argument);
};

// Looks at `arguments` (without the program path) in order; the first that is "--help",
// "-h", "--version" or not taken decides. Answers the exit status once that answer has been
// printed, or nothing when the program should go on.
std::optional<int> answer_standard_options(const ProgramDescription& program, std::span<const std::string> arguments);

}  // namespace ombly
