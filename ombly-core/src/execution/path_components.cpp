#include "execution/path_components.h"

namespace ombly::execution {

std::vector<std::string_view> path_components(std::string_view path) {
    std::vector<std::string_view> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view name = path.substr(start, end - start);
        if (!name.empty() && name != ".") components.push_back(name);
        start = end + 1;
    }
    return components;
}

}  // namespace ombly::execution
