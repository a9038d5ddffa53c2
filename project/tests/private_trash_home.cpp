#include "private_trash_home.h"

#include <stdlib.h>

#include <fstream>
#include <optional>

#include "test_files.h"

namespace ombly::project::testing {

namespace {

// Made during static initialisation, before main and so before GLib's first look.
class PrivateHome {
public:
    PrivateHome() {
        ::setenv("HOME", folder_.path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_.path() / "data").c_str(), 1);
    }
    const std::filesystem::path& home() const { return folder_.path(); }

private:
    TempFolder folder_;
};

const PrivateHome kHome;

}  // namespace

std::filesystem::path private_trash() { return kHome.home() / "data" / "Trash"; }

std::optional<std::string> trashed_content(const std::string& name) {
    const std::filesystem::path file = private_trash() / "files" / name;
    if (!std::filesystem::is_regular_file(file)) return std::nullopt;
    return read_file(file.string());
}

std::string trashed_origin(const std::string& name) {
    std::ifstream info(private_trash() / "info" / (name + ".trashinfo"));
    for (std::string line; std::getline(info, line);) {
        if (line.starts_with("Path=")) return line.substr(5);
    }
    return {};
}

}  // namespace ombly::project::testing
