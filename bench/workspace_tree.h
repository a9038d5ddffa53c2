// A seeded generator of a Java/Maven workspace for the workspace benchmarks: source files of
// about 4 KB, build output under target/ and dependencies under node_modules/ (both skipped
// by walks), and a rare identifier planted in a few files.
#pragma once

#include <cstdint>
#include <string>

namespace ombly::bench {

inline constexpr const char* kRareIdentifier = "ZebraQuokkaLattice42";

struct GeneratedTree {
    std::string root;
    std::uint64_t source_files = 0;
    std::uint64_t source_bytes = 0;
};

// Creates (or reuses) the tree for `files` source files under the system's temp directory.
GeneratedTree generate_workspace_tree(std::uint64_t files, std::uint32_t seed = 7);

}  // namespace ombly::bench
