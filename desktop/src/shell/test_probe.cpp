#include "shell/test_probe.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "json/reader.h"

namespace ombly::desktop {

void start_test_probe(gui::Application& app) {
    const char* script_file = std::getenv("OMBLY_DESK_TEST_PROBE");
    const char* out_file = std::getenv("OMBLY_DESK_TEST_PROBE_OUT");
    if (!script_file || !out_file) return;
    std::ifstream in(script_file);
    std::stringstream body;
    body << in.rdbuf();
    struct State {
        std::string body, out;
        bool busy = false, done = false;
    };
    auto state = std::make_shared<State>(State{body.str(), out_file});
    gui::Application* a = &app;
    const char* interval_text = std::getenv("OMBLY_DESK_TEST_PROBE_INTERVAL_MS");
    const unsigned interval = interval_text ? static_cast<unsigned>(std::max(1, std::atoi(interval_text))) : 200;
    app.every(interval, [a, state] {
        if (state->done) return false;
        if (state->busy) return true;
        state->busy = true;
        a->call_script("main", state->body, [state](Result<std::string, std::string> result) {
            state->busy = false;
            if (!result || state->done) return;
            auto value = json::parse(*result);
            if (!value || !value->is_string() || value->as_string().empty()) return;
            state->done = true;
            const std::string staging = state->out + ".tmp";
            {
                std::ofstream out(staging, std::ios::trunc);
                out << value->as_string();
            }
            std::rename(staging.c_str(), state->out.c_str());
        });
        return true;
    });
}

}  // namespace ombly::desktop
