#include "git/execution_policy.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "git/fetch_arguments.h"

namespace ombly::git {
namespace {

constexpr std::string_view executable_error = "Git executable must be an absolute path";
constexpr std::string_view version_error =
    "Git 2.31 or newer is required; select a newer executable in Git settings";

// Absolute by this platform's rule. A Windows build adds drive, UNC and device forms here.
bool is_absolute_path(std::string_view path) {
    return path.starts_with('/');
}

// NUL would cut the path short when the process is started, and a line break has no place
// in a program path; both are refused with the same message as a relative path.
bool is_valid_executable(std::string_view path) {
    return is_absolute_path(path) && path.find_first_of(std::string_view("\0\n\r", 3)) == std::string_view::npos;
}

CoreStatus validate(const GitExecutionOptions& options) {
    if (options.executable && !is_valid_executable(*options.executable)) {
        return fail(core_error_from_message(std::string(executable_error)));
    }
    auto fetch = git::fetch_arguments(options.fetch_defaults);
    if (!fetch) return fail(std::move(fetch).error());
    return Ok{};
}

bool is_network_subcommand(std::string_view subcommand) {
    return subcommand == "fetch" || subcommand == "pull" || subcommand == "push" || subcommand == "clone";
}

bool chooses_progress(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument == "--progress" || argument == "--no-progress";
    });
}

// An unsigned 32-bit decimal: an optional "+", then one or more digits and nothing else.
std::optional<std::uint32_t> parse_version_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

bool is_supported(std::uint32_t major, std::uint32_t minor) {
    return major > 2 || (major == 2 && minor >= 31);
}

}  // namespace

CoreResult<GitExecutionOptions> validated_policy(std::optional<GitExecutionOptions> options) {
    GitExecutionOptions policy = options ? std::move(*options) : GitExecutionOptions{};
    const CoreStatus valid = validate(policy);
    if (!valid) return fail(valid.error());
    return policy;
}

std::vector<std::pair<std::string, std::string>> temporary_config(const GitExecutionOptions& policy) {
    std::vector<std::pair<std::string, std::string>> config{
        {"color.ui", "false"},
        {"core.quotepath", "false"},
        {"log.showSignature", "false"},
    };
    // An empty value clears every helper configured so far, for this run only.
    if (!policy.use_credential_helper) config.emplace_back("credential.helper", "");
    return config;
}

std::vector<std::string> prepare_git_arguments(std::vector<std::string> arguments) {
    const auto index = git::find_subcommand_index(arguments);
    if (!index || !is_network_subcommand(arguments[*index]) || chooses_progress(arguments)) return arguments;
    const auto after_subcommand = arguments.begin() + static_cast<std::ptrdiff_t>(*index) + 1;
    arguments.insert(after_subcommand, "--progress");
    return arguments;
}

CoreStatus require_supported_version(std::string_view version_line) {
    constexpr std::string_view prefix = "git version ";
    const auto refused = [] { return fail(core_error_from_message(std::string(version_error))); };
    if (!version_line.starts_with(prefix)) return refused();

    std::string_view rest = version_line.substr(prefix.size());
    const std::size_t first_stop = rest.find('.');
    const auto major = parse_version_number(rest.substr(0, first_stop));
    if (!major) return refused();
    if (first_stop == std::string_view::npos) {
        // Without a minor number only a newer major version can qualify.
        if (*major <= 2) return refused();
        return Ok{};
    }
    const std::string_view minor_and_rest = rest.substr(first_stop + 1);
    const auto minor = parse_version_number(minor_and_rest.substr(0, minor_and_rest.find('.')));
    if (!minor || !is_supported(*major, *minor)) return refused();
    return Ok{};
}

namespace {

// Git's global options whose value may follow as the next argument. Next to -c, -C,
// --git-dir, --work-tree and --config-env, Git reads --namespace and --super-prefix (and,
// from 2.42, --attr-source) this way; leaving them out would take their value for the
// subcommand.
bool takes_separate_value(std::string_view argument) {
    constexpr std::array<std::string_view, 8> options{
        "-c", "-C", "--git-dir", "--work-tree", "--config-env", "--namespace", "--super-prefix", "--attr-source",
    };
    return std::find(options.begin(), options.end(), argument) != options.end();
}

}  // namespace

std::optional<std::size_t> find_subcommand_index(const std::vector<std::string>& arguments) {
    std::size_t at = 0;
    while (at < arguments.size()) {
        const std::string& argument = arguments[at];
        if (takes_separate_value(argument)) {
            at += 2;
        } else if (argument.starts_with('-')) {
            at += 1;
        } else {
            return at;
        }
    }
    return std::nullopt;
}

}  // namespace ombly::git
