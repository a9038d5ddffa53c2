// What to start: the program, its arguments, working directory and environment. The child's
// environment is this process's environment with the command's settings applied in order.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ombly::platform {

struct Command {
    // A path with a "/" is used as it stands; a bare name is looked up on PATH.
    std::string program;
    std::vector<std::string> arguments;
    std::optional<std::string> working_directory;
    // In order; a later setting of a name replaces an earlier one. No value removes the name.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;

    Command& arg(std::string argument) {
        arguments.push_back(std::move(argument));
        return *this;
    }
    Command& set_env(std::string name, std::string value) {
        environment.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    Command& remove_env(std::string name) {
        environment.emplace_back(std::move(name), std::nullopt);
        return *this;
    }
    // The value the child will see for `name` through the command's own settings, if any.
    const std::optional<std::string>* find_env(const std::string& name) const {
        for (auto it = environment.rbegin(); it != environment.rend(); ++it) {
            if (it->first == name) return &it->second;
        }
        return nullptr;
    }
};

}  // namespace ombly::platform
