#include "watcher/background_watch_release.h"

#include <cstdio>
#include <utility>

namespace ombly::desktop {

void release_watches_in_background(gui::Application& app, std::string failure_prefix,
                                   std::function<Status<std::string>()> release) {
    app.spawn([&app, failure_prefix = std::move(failure_prefix), release = std::move(release)] {
        (void)app.run_blocking([&] {
            if (auto released = release(); !released)
                std::fprintf(stderr, "%s: %s\n", failure_prefix.c_str(), released.error().c_str());
        });
    });
}

}  // namespace ombly::desktop
