// Folders nested deep enough that paths reach the system's length limit.
#pragma once

#include <algorithm>
#include <filesystem>

namespace ombly::project::testing {

// Creates nested folders below `base` until the canonical folder path is `length` bytes long
// (or one byte short, when only a one-byte step would remain) and returns that folder.
inline std::filesystem::path folder_of_length(const std::filesystem::path& base, std::size_t length) {
    std::filesystem::path folder = std::filesystem::canonical(base);
    while (folder.string().size() + 2 <= length) {
        const std::size_t step = std::min<std::size_t>(length - folder.string().size() - 1, 200);
        folder /= std::string(step, 'd');
        std::filesystem::create_directory(folder);
    }
    return folder;
}

}  // namespace ombly::project::testing
