#include "desk_process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <map>
#include <thread>

#include "spawned_program.h"

namespace ombly::desktop::testing {

namespace fs = std::filesystem;

DeskHome::DeskHome() {
    char pattern[] = "/tmp/ombly-desk-test-XXXXXX";
    root = mkdtemp(pattern);
    config = root / "config";
    data = root / "data";
    runtime = root / "runtime";
    fs::create_directories(config);
    fs::create_directories(data);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
}

DeskHome::~DeskHome() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

std::vector<std::string> DeskHome::environment(const std::map<std::string, std::string>& extra,
                                               const std::vector<std::string>& drop) const {
    std::map<std::string, std::string> values;
    for (const std::string& entry : platform::testing::current_environment()) {
        const auto eq = entry.find('=');
        if (eq != std::string::npos) values[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    values["XDG_CONFIG_HOME"] = config.string();
    values["XDG_DATA_HOME"] = data.string();
    values["XDG_RUNTIME_DIR"] = runtime.string();
    values["TMPDIR"] = root.string();
    for (const auto& [k, v] : extra) values[k] = v;
    for (const std::string& k : drop) values.erase(k);
    std::vector<std::string> out;
    for (const auto& [k, v] : values) out.push_back(k + "=" + v);
    return out;
}

DeskProcess::DeskProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                         const fs::path& working_dir)
    : program_(std::make_unique<platform::testing::SpawnedProgram>(arguments, environment, "/tmp/ombly-desk-out-XXXXXX",
                                                                   working_dir.string())) {}

DeskProcess::~DeskProcess() = default;

std::optional<int> DeskProcess::wait(std::chrono::milliseconds limit) { return program_->wait(limit); }

long DeskProcess::pid() const { return program_->id(); }

std::string DeskProcess::standard_output() const {
    std::ifstream in(program_->stdout_path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> wait_for_file(const fs::path& file, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        if (fs::exists(file, error)) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

std::pair<int, std::string> run_command(const std::string& command) { return platform::testing::run_shell_command(command); }

std::vector<std::vector<std::string>> descendant_environments(long root) {
    std::map<long, long> parent;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        char state;
        long ppid = 0;
        rest >> state >> ppid;
        parent[std::stoi(name)] = ppid;
    }
    std::vector<std::vector<std::string>> out;
    for (const auto& [pid, ppid] : parent) {
        long up = ppid;
        while (up > 1 && up != root) up = parent.count(up) ? parent[up] : 0;
        if (up != root) continue;
        std::ifstream environ_file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
        std::vector<std::string> variables;
        for (std::string item; std::getline(environ_file, item, '\0');) variables.push_back(item);
        out.push_back(std::move(variables));
    }
    return out;
}

namespace {

// The window's UTF-8 title (_NET_WM_NAME), which GTK sets beside the legacy WM_NAME.
std::string utf8_title(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        out.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return out;
}

Window find_titled(Display* display, Window window, const std::string& title) {
    if (utf8_title(display, window) == title) return window;
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match) return window;
    }
    Window root_return, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root_return, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) found = find_titled(display, children[i], title);
    if (children) XFree(children);
    return found;
}

}  // namespace

bool request_window_close(const std::string& title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window window = find_titled(display, DefaultRootWindow(display), title);
    if (!window) {
        XCloseDisplay(display);
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", True);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

}  // namespace ombly::desktop::testing
