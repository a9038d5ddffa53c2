// A scratch workspace on the real disk for the workspace tests, and a call through the request
// entry of a core the test owns.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "json/reader.h"
#include "platform/system/this_process.h"
#include "runtime/core.h"

namespace ombly::testing_support {

class ScratchWorkspace {
public:
    ScratchWorkspace() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ombly-ws-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        root_ = std::filesystem::canonical(root_).string();
    }
    ~ScratchWorkspace() {
        std::error_code ignored;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
        for (const auto& locked : locked_) std::filesystem::permissions(locked, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchWorkspace(const ScratchWorkspace&) = delete;
    ScratchWorkspace& operator=(const ScratchWorkspace&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    void write(const std::string& relative, const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        std::ofstream(path(relative), std::ios::binary) << content;
    }
    void mkdir(const std::string& relative) const { std::filesystem::create_directories(path(relative)); }
    void symlink(const std::string& target, const std::string& relative) const {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        std::filesystem::create_symlink(target, path(relative));
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void lock(const std::string& relative) {
        locked_.push_back(path(relative));
        std::filesystem::permissions(path(relative), std::filesystem::perms::none);
    }

private:
    std::string root_;
    std::vector<std::string> locked_;
};

// Answers the whole response parsed; `data` or `error` as the test needs.
inline json::Value call_core(Core& core, const std::string& command, const std::string& payload) {
    const std::string response = core.handle(R"({"command":")" + command + R"(","payload":)" + payload + "}");
    auto parsed = json::parse(response);
    return parsed ? std::move(parsed).value() : json::Value();
}

inline std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Whether the process can be denied access (root reads everything).
inline bool permissions_apply() { return !platform::system::is_privileged(); }

}  // namespace ombly::testing_support
