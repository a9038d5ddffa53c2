#include "platform/gui/opener.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/files/path_calls.h"
#include "platform/process/system_text.h"

extern char** environ;

namespace ombly::gui {

std::vector<std::string> child_environment() {
    std::vector<std::string> out;
    for (char** entry = environ; entry && *entry; ++entry)
        if (std::strncmp(*entry, "OMBLY_GIT_ASKPASS_", 18) != 0) out.emplace_back(*entry);
    return out;
}

namespace {

// Starts `xdg-open target` detached; the child is reaped on a short-lived thread.
Status<std::string> launch(const std::string& target) {
    if (auto checked = platform::check_system_text(target, platform::SystemTextRole::Argument); !checked)
        return fail(checked.error().message);
    std::vector<std::string> env = child_environment();
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = "xdg-open";
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, envp.data()) != 0)
        return fail(std::string("xdg-open could not be started"));
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return Ok{};
}

bool has_suffix(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool is_runnable_file(const std::string& path) {
    const auto status = platform::files::status_of(path);
    if (!status) return false;
    const struct stat& info = *status;
    if (S_ISDIR(info.st_mode)) return false;
    if (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
    return has_suffix(path, ".desktop") || has_suffix(path, ".AppImage") || has_suffix(path, ".appimage");
}

Status<std::string> open_url(const std::string& url) {
    if (url.rfind("file:", 0) == 0) return fail("Not allowed to open url " + url);
    return launch(url);
}

Status<std::string> open_path(const std::string& path) {
    if (path.empty() || path.front() != '/') return fail("Not allowed to open path " + path);
    if (is_runnable_file(path)) return fail("Not allowed to open path " + path);
    return launch(path);
}

Status<std::string> open_file_url(const std::string& url) {
    if (url.rfind("file://", 0) != 0) return fail("Not allowed to open url " + url);
    return launch(url);
}

Status<std::string> reveal_in_folder(const std::string& path) {
    std::filesystem::path p(path);
    if (!p.is_absolute()) return fail("Not allowed to open path " + path);
    return launch(p.parent_path().string());
}

}  // namespace ombly::gui
