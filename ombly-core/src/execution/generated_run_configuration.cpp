#include "execution/generated_run_configuration.h"

#include "base/text/trim.h"

namespace ombly::execution {

namespace {

bool has_main_class(const json::Value& configuration) {
    const json::Value* extensions = configuration.find("extensions");
    const json::Value* maven = extensions ? extensions->find("maven") : nullptr;
    const json::Value* main_class = maven ? maven->find("mainClass") : nullptr;
    const std::string* text = main_class ? main_class->if_string() : nullptr;
    return text && !text::trim_unicode_white_space(*text).empty();
}

bool is_text(const json::Value* value, std::string_view text) {
    const std::string* held = value ? value->if_string() : nullptr;
    return held && *held == text;
}

}  // namespace

std::string generated_configuration_id(const RunConfigurationCandidate& candidate) {
    std::string id = candidate.provider + ":";
    if (candidate.folder != ".") id += candidate.folder + "/";
    return id + candidate.name;
}

std::vector<json::Value> generate_run_configurations(std::span<const RunConfigurationCandidate> candidates,
                                                     const std::set<std::string, std::less<>>& taken,
                                                     const std::function<bool(const json::Value&)>& validate) {
    std::vector<json::Value> generated;
    for (const RunConfigurationCandidate& candidate : candidates) {
        std::string id = generated_configuration_id(candidate);
        if (taken.contains(id)) continue;
        json::Object members;
        members.append_new("id", json::Value(std::move(id)));
        members.append_new("name", json::Value(candidate.name));
        members.append_new("provider", json::Value(candidate.provider));
        for (const json::Member& member : candidate.rest) {
            // The generated identity wins over anything the candidate carried under its keys.
            if (member.key == "id" || member.key == "name" || member.key == "provider") continue;
            members.append_new(member.key, member.value);
        }
        json::Value configuration(std::move(members));
        if (validate(configuration)) generated.push_back(std::move(configuration));
    }
    return generated;
}

std::size_t count_missing_main_classes(std::span<const json::Value> configurations) {
    std::size_t missing = 0;
    for (const json::Value& configuration : configurations) {
        if (is_text(configuration.find("provider"), "java.main") && !has_main_class(configuration)) ++missing;
    }
    return missing;
}

}  // namespace ombly::execution
