// One running instance per user: the first start listens on a Unix socket (mode 0600, peers
// of other users refused); a later start hands over its arguments and working directory.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/result.h"

namespace ombly::gui {

struct SecondStart {
    std::vector<std::string> arguments;  // program path first
    std::string working_directory;
};

// "$XDG_RUNTIME_DIR/<identifier>.sock", or a private folder under /tmp when that is unset.
std::filesystem::path single_instance_socket_path(const std::string& identifier);

// Whether an instance answers on `socket` now (it is not told anything).
bool instance_running(const std::filesystem::path& socket);

class SingleInstance {
public:
    // Either this process becomes the instance (`primary()` true, listening) or another
    // instance took `start` (`primary()` false). Fails when neither works.
    static Result<std::unique_ptr<SingleInstance>, std::string> acquire(const std::filesystem::path& socket,
                                                                       const SecondStart& start);
    ~SingleInstance();

    bool primary() const { return listen_fd_ >= 0; }
    // Calls `on_start` on a listener thread for every later start.
    void serve(std::function<void(SecondStart)> on_start);

private:
    SingleInstance() = default;
    int listen_fd_ = -1;
    int wake_fd_[2] = {-1, -1};
    std::filesystem::path socket_;
    std::thread listener_;
};

}  // namespace ombly::gui
