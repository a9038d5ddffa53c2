#include "project_generators/output_paths.h"

namespace ombly::project_generators {

std::vector<std::string> applicable_output_paths(std::span<const FileEntry> entries, const json::Value& form_values,
                                                 const OutputPathServices& services) {
    std::vector<std::string> paths;
    for (const FileEntry& entry : entries) {
        if (!services.conditions_met(entry.when, &form_values)) continue;
        auto parts = services.split_template(entry.path_template);
        if (!parts) continue;
        auto rendered = services.render(form_values, *parts);
        if (!rendered || rendered->empty()) continue;
        paths.push_back(std::move(*rendered));
    }
    return paths;
}

std::string with_dot_file_components(std::string_view path) {
    constexpr std::string_view kPrefix = "dot-";
    std::string out;
    out.reserve(path.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view component =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (component.size() > kPrefix.size() && component.starts_with(kPrefix)) {
            out.push_back('.');
            out.append(component.substr(kPrefix.size()));
        } else {
            out.append(component);
        }
        if (slash == std::string_view::npos) return out;
        out.push_back('/');
        start = slash + 1;
    }
}

}  // namespace ombly::project_generators
