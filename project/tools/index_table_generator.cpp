// Turns the Encoding Standard's index data, shipped as JavaScript or JSON array literals of
// integers, into one C++ source of typed constant arrays and the functions that return them.
//
//   index_table_generator OUT.cpp HEADER NAME TYPE FILE [NAME TYPE FILE]...
//
// TYPE is char16_t, char32_t or uint32_t; a value that does not fit it, or anything in the
// literal other than integers, brackets, commas and white space, fails the build.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Table {
    std::string name;
    std::string type;
    std::string path;
};

std::optional<std::uint64_t> type_limit(const std::string& type) {
    if (type == "char16_t") return 0xFFFF;
    if (type == "char32_t") return 0x10FFFF;
    if (type == "uint32_t") return 0xFFFFFFFF;
    return std::nullopt;
}

std::optional<std::string> read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The integers between the first '[' and the last ']', flattened, or the reason they are not.
bool parse_integers(const std::string& text, std::vector<std::uint64_t>& values, std::string& problem) {
    const std::size_t begin = text.find('[');
    const std::size_t end = text.rfind(']');
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        problem = "no array literal";
        return false;
    }
    for (std::size_t i = begin; i <= end;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c)) {
            std::uint64_t value = 0;
            for (; i <= end && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
                value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
                if (value > 0xFFFFFFFFull) {
                    problem = "integer out of range";
                    return false;
                }
            }
            values.push_back(value);
        } else if (c == '[' || c == ']' || c == ',' || std::isspace(c)) {
            ++i;
        } else {
            problem = std::string("unexpected character '") + text[i] + "'";
            return false;
        }
    }
    return true;
}

bool emit_table(const Table& table, std::ostream& out) {
    const std::optional<std::uint64_t> limit = type_limit(table.type);
    if (!limit) {
        std::cerr << "index_table_generator: unknown type " << table.type << '\n';
        return false;
    }
    const std::optional<std::string> text = read_text(table.path);
    if (!text) {
        std::cerr << "index_table_generator: cannot read " << table.path << '\n';
        return false;
    }
    std::vector<std::uint64_t> values;
    std::string problem;
    if (!parse_integers(*text, values, problem) || values.empty()) {
        std::cerr << "index_table_generator: " << table.path << ": " << (problem.empty() ? "empty" : problem) << '\n';
        return false;
    }
    const std::string element = table.type == "uint32_t" ? "std::uint32_t" : table.type;
    out << "namespace {\nconstexpr " << element << " k_" << table.name << "[" << values.size() << "] = {";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] > *limit) {
            std::cerr << "index_table_generator: " << table.path << ": " << values[i] << " does not fit "
                      << table.type << '\n';
            return false;
        }
        out << (i % 24 == 0 ? "\n" : "") << values[i] << ',';
    }
    out << "\n};\n}  // namespace\n";
    out << "std::span<const " << element << "> " << table.name << "() { return k_" << table.name << "; }\n\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || (argc - 3) % 3 != 0) {
        std::cerr << "usage: index_table_generator OUT.cpp HEADER NAME TYPE FILE [NAME TYPE FILE]...\n";
        return 2;
    }
    std::ostringstream out;
    out << "// Generated at build time from the Encoding Standard's index data; not to be edited.\n"
        << "#include \"" << argv[2] << "\"\n\n#include <cstdint>\n#include <span>\n\n"
        << "namespace ombly::project::legacy {\n\n";
    for (int i = 3; i < argc; i += 3) {
        if (!emit_table(Table{argv[i], argv[i + 1], argv[i + 2]}, out)) return 1;
    }
    out << "}  // namespace ombly::project::legacy\n";
    // Written whole at the end so that a failed run leaves no half file for the build to use.
    const std::string temporary = std::string(argv[1]) + ".partial";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) {
            std::cerr << "index_table_generator: cannot write " << temporary << '\n';
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[1]) != 0) {
        std::cerr << "index_table_generator: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
