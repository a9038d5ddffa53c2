#include "workspace_tree.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace ombly::bench {

namespace {

constexpr const char* kWords[] = {"order", "customer", "invoice", "payment", "service", "repository", "handler",
                                  "request", "response", "account", "ledger", "report", "session", "token",
                                  "product", "catalog", "shipment", "address", "balance", "audit"};

std::string capitalised(std::string word) {
    word[0] = static_cast<char>(word[0] - 32);
    return word;
}

std::string java_source(std::mt19937& random, const std::string& package, const std::string& name, bool rare) {
    std::uniform_int_distribution<int> pick(0, 19);
    std::string out = "package " + package + ";\n\nimport java.util.List;\nimport java.util.Map;\n\n";
    out += "/**\n * " + name + " keeps the " + kWords[pick(random)] + " of the " + kWords[pick(random)] + ".\n */\n";
    out += "public class " + name + " {\n";
    while (out.size() < 3800) {
        const std::string noun = kWords[pick(random)];
        const std::string other = kWords[pick(random)];
        out += "    private final Map<String, " + capitalised(noun) + "> " + noun + "By" + capitalised(other) + " = Map.of();\n\n";
        out += "    public List<" + capitalised(other) + "> find" + capitalised(noun) + capitalised(other) + "(String " +
               noun + "Id, int limit) {\n";
        out += "        // Looks the " + noun + " up and returns the matching " + other + " entries.\n";
        out += "        return " + noun + "By" + capitalised(other) + ".values().stream().limit(limit).toList();\n    }\n\n";
    }
    if (rare) out += "    static final String MARKER = \"" + std::string(kRareIdentifier) + "\";\n";
    out += "}\n";
    return out;
}

void write(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

}  // namespace

GeneratedTree generate_workspace_tree(std::uint64_t files, std::uint32_t seed) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("ombly-bench-tree-" + std::to_string(files) + "-" + std::to_string(seed));
    GeneratedTree tree{root.string(), files, 0};
    const std::filesystem::path done = root / ".generated";
    std::mt19937 random(seed);
    if (std::filesystem::exists(done)) {
        std::ifstream(done) >> tree.source_bytes;
        return tree;
    }
    std::filesystem::remove_all(root);
    std::uniform_int_distribution<int> pick(0, 19);
    for (std::uint64_t i = 0; i < files; ++i) {
        const std::string module = "module" + std::to_string(i % 20);
        const std::string package = "com.acme." + module + ".p" + std::to_string((i / 20) % 25);
        const std::string name = capitalised(kWords[pick(random)]) + capitalised(kWords[pick(random)]) + std::to_string(i);
        const bool rare = i % (files / 3 + 1) == files / 7;
        std::filesystem::path dir = root / module / "src/main/java/com/acme" / module / ("p" + std::to_string((i / 20) % 25));
        const std::string source = java_source(random, package, name, rare);
        tree.source_bytes += source.size();
        write(dir / (name + ".java"), source);
        if (i % 10 == 0) write(root / module / "target/classes" / (name + ".class.txt"), source);
        if (i % 10 == 5) write(root / "node_modules" / ("pkg" + std::to_string(i % 97)) / (name + ".js"), source);
    }
    write(root / ".ignore", "target/\nnode_modules/\n");
    std::ofstream(done) << tree.source_bytes;
    return tree;
}

}  // namespace ombly::bench
