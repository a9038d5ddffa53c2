// Cold start to the first painted main window, and the idle memory of one window, of
// ombly_desk beside a bare GTK + WebKitGTK program on the same page. Runs both alternately on
// the current display (use xvfb-run without one) and prints medians and the ratios.
//   desktop_start_bench [runs]
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Sample {
    double start_ms = 0;
    double pss_mib = 0;
};

std::map<pid_t, pid_t> parents() {
    std::map<pid_t, pid_t> out;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        char state;
        pid_t ppid;
        rest >> state >> ppid;
        out[std::stoi(name)] = ppid;
    }
    return out;
}

// Proportional set size of the process and all its descendants (the web and network processes).
double tree_pss_mib(pid_t root) {
    auto tree = parents();
    std::set<pid_t> members{root};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, ppid] : tree)
            if (members.count(ppid) && members.insert(pid).second) grew = true;
    }
    double kib = 0;
    for (pid_t pid : members) {
        std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps_rollup");
        std::string line;
        while (std::getline(smaps, line))
            if (line.rfind("Pss:", 0) == 0) kib += std::atof(line.c_str() + 4);
    }
    return kib / 1024.0;
}

Sample run_once(const std::vector<std::string>& argv_text, const fs::path& home, bool desk) {
    fs::remove_all(home);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    const fs::path out = home / "painted";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    env.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
    env.push_back("OMBLY_DESK_TEST_PROBE_OUT=" + out.string());
    if (desk) {
        // Under Xvfb WebKit delays animation frames by seconds after start, so both programs
        // take the loaded document as painted; ombly_desk must also have its core answer shown.
        std::ofstream(home / "probe.js")
            << "return document.readyState === 'complete' && document.body.dataset.ping ? 'painted' : '';";
        env.push_back("OMBLY_DESK_TEST_PROBE=" + (home / "probe.js").string());
        env.push_back("OMBLY_DESK_TEST_PROBE_INTERVAL_MS=5");
    }
    std::vector<char*> argv, envp;
    std::vector<std::string> args = argv_text;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const auto started = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return {};
    Sample sample;
    const auto deadline = started + std::chrono::seconds(60);
    while (!fs::exists(out) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sample.start_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    std::this_thread::sleep_for(std::chrono::seconds(2));  // idle
    sample.pss_mib = tree_pss_mib(pid);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return sample;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    const fs::path home = fs::temp_directory_path() / ("ombly-desk-bench-" + std::to_string(::getpid()));
    std::vector<double> desk_ms, desk_mib, bare_ms, bare_mib;
    for (int i = 0; i < runs; ++i) {
        Sample desk = run_once({OMBLY_DESK}, home, true);
        Sample bare = run_once({OMBLY_BARE_WINDOW}, home, false);
        desk_ms.push_back(desk.start_ms);
        desk_mib.push_back(desk.pss_mib);
        bare_ms.push_back(bare.start_ms);
        bare_mib.push_back(bare.pss_mib);
    }
    fs::remove_all(home);
    std::printf("%-22s %18s %22s\n", "program", "start to paint (ms)", "idle memory (PSS MiB)");
    std::printf("%-22s %18.0f %22.1f\n", "bare GTK + WebKitGTK", median(bare_ms), median(bare_mib));
    std::printf("%-22s %18.0f %22.1f\n", "ombly_desk", median(desk_ms), median(desk_mib));
    std::printf("%-22s %18.2f %22.2f   (goal: at most 1.30)\n", "ratio", median(desk_ms) / median(bare_ms),
                median(desk_mib) / median(bare_mib));
    return 0;
}
