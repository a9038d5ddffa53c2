#include "base/standard_options.h"

#include <cstdio>

#include "base/product_version.h"

namespace ombly {

namespace {

void write_text(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

int refuse(const ProgramDescription& program, std::string_view argument) {
    const std::string_view what = argument.starts_with('-') ? "unknown option" : "unexpected argument";
    std::fprintf(stderr, "%.*s: %.*s '%.*s'\nTry '%.*s --help' for more information.\n",
                 static_cast<int>(program.name.size()), program.name.data(), static_cast<int>(what.size()), what.data(),
                 static_cast<int>(argument.size()), argument.data(), static_cast<int>(program.name.size()),
                 program.name.data());
    return kUsageErrorStatus;
}

}  // namespace

std::optional<int> answer_standard_options(const ProgramDescription& program, std::span<const std::string> arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            write_text(stdout, program.usage);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (argument == "--version") {
            write_text(stdout, program.name);
            write_text(stdout, " ");
            write_text(stdout, product_version());
            write_text(stdout, "\n");
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (!program.takes(argument)) return refuse(program, argument);
    }
    return std::nullopt;
}

}  // namespace ombly
