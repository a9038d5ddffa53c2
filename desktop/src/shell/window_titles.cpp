#include "shell/window_titles.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <set>

#include "base/text/utf8.h"
#include "base/text/white_space.h"
#include "codec/codec.h"
#include "shell/command_arguments.h"

namespace ombly::codec {

template <>
struct Record<ombly::desktop::WindowTitleProject> {
    using T = ombly::desktop::WindowTitleProject;
    static constexpr std::string_view name = "WindowTitleProject";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("workspaceId", &T::workspace_id),
        required("displayName", &T::display_name),
        required("path", &T::path),
    };
};

template <>
struct Record<ombly::desktop::WindowTitleContext> {
    using T = ombly::desktop::WindowTitleContext;
    static constexpr std::string_view name = "WindowTitleContext";
    static constexpr bool strict = false;
    static constexpr auto fields = std::tuple{
        required("projects", &T::projects),
        optional("activeWorkspaceId", &T::active_workspace_id),
        optional("fileName", &T::file_name),
    };
};

}  // namespace ombly::codec

namespace ombly::desktop {

std::string clean_title_text(std::string_view text) {
    std::string out;
    std::vector<std::pair<std::size_t, bool>> marks;  // byte offset in out, is white
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        // Ill-formed bytes are kept as they are, as neither control nor white space.
        const char32_t c = text::next_scalar(text, i).value_or(text::kReplacementCharacter);
        const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
        marks.emplace_back(out.size(), control || text::is_white_space(c));
        if (control)
            out.push_back(' ');
        else
            out.append(text.substr(start, i - start));
    }
    std::size_t first = 0, last = marks.size();
    while (first < last && marks[first].second) ++first;
    while (last > first && marks[last - 1].second) --last;
    if (first == last) return {};
    const std::size_t begin = marks[first].first;
    const std::size_t end = last < marks.size() ? marks[last].first : out.size();
    return out.substr(begin, end - begin);
}

WindowTitleProjection project_context(const WindowTitleContext& context, const std::vector<ClaimSnapshotEntry>& claims,
                                      const std::string& label, bool initial_mode) {
    WindowTitleProjection out;
    for (const WindowTitleProject& project : context.projects) {
        std::string display = clean_title_text(project.display_name);
        if (display.empty() || project.workspace_id.empty() || project.path.empty()) continue;
        ProjectTitleIdentity identity = PathIdentity{project.path};
        bool dropped = false;
        for (const ClaimSnapshotEntry& claim : claims) {
            if (claim.workspace_id && *claim.workspace_id == project.workspace_id) {
                if (claim.label == label)
                    identity = ClaimIdentity{claim.label, claim.workspace_id, claim.claim_key};
                else
                    dropped = true;
                break;
            }
            if (initial_mode && claim.label == label && !claim.workspace_id) {
                identity = ClaimIdentity{claim.label, claim.workspace_id, claim.claim_key};
                break;
            }
        }
        if (dropped) continue;
        out.projects.push_back({project.workspace_id, std::move(display), clean_title_text(project.path), identity});
    }
    out.active_workspace_id = context.active_workspace_id;
    if (context.file_name) {
        std::string file = clean_title_text(*context.file_name);
        if (!file.empty()) out.file_name = std::move(file);
    }
    return out;
}

std::map<std::string, std::string> compose_titles(const WindowTitles& titles) {
    std::map<std::string, std::vector<ProjectTitleIdentity>> by_name;
    for (const auto& [label, projection] : titles.projections)
        for (const ProjectedTitleProject& project : projection.projects) {
            auto& identities = by_name[project.display_name];
            if (std::find(identities.begin(), identities.end(), project.identity) == identities.end())
                identities.push_back(project.identity);
        }
    std::map<std::string, std::string> out;
    for (const auto& [label, projection] : titles.projections) {
        std::vector<std::string> parts;
        if (projection.active_workspace_id) {
            for (const ProjectedTitleProject& project : projection.projects) {
                if (project.workspace_id != *projection.active_workspace_id) continue;
                if (by_name[project.display_name].size() >= 2)
                    parts.push_back(project.display_name + " [" + project.path + "]");
                else
                    parts.push_back(project.display_name);
                break;
            }
        }
        if (projection.file_name) parts.push_back(*projection.file_name);
        parts.emplace_back("Ombly");
        std::string title;
        for (std::size_t i = 0; i < parts.size(); ++i) title += (i ? " \u2013 " : "") + parts[i];
        out.emplace(label, std::move(title));
    }
    return out;
}

Result<WindowTitleContext, std::string> decode_title_context(const json::Value& value) {
    auto decoded = codec::decode<WindowTitleContext>(value);
    if (!decoded) return fail(decoded.error().description);
    return std::move(*decoded);
}

void log_title_warning(const std::string& message) { std::fprintf(stderr, "[window-title] %s\n", message.c_str()); }

Status<std::string> apply_titles(ShellContext& shell) {
    auto titles = shell.state.get<WindowTitles>();
    if (!titles) return Ok{};
    std::lock_guard lock(titles->lock);
    std::vector<std::string> failures;
    for (const auto& [label, title] : compose_titles(*titles)) {
        WindowTitleProjection& projection = titles->projections[label];
        if (projection.applied_title == title) continue;
        if (!shell.app.has_window(label)) continue;
        if (auto set = shell.app.set_title(label, title); set)
            projection.applied_title = title;
        else
            failures.push_back(label + ": " + set.error());
    }
    if (failures.empty()) return Ok{};
    std::string message = "Could not update window title: ";
    for (std::size_t i = 0; i < failures.size(); ++i) message += (i ? "; " : "") + failures[i];
    return fail(message);
}

void schedule_title_refresh(ShellContext& shell) {
    shell.app.post_to_main([&shell] {
        if (auto applied = apply_titles(shell); !applied) log_title_warning(applied.error());
    });
}

void remove_closed_window_title(ShellContext& shell, const std::string& label) {
    auto titles = shell.state.get<WindowTitles>();
    if (!titles) return;
    {
        std::lock_guard lock(titles->lock);
        titles->projections.erase(label);
        titles->generations.erase(label);
    }
    schedule_title_refresh(shell);
}

void release_pending_title(ShellContext& shell, const std::string& label) {
    auto titles = shell.state.get<WindowTitles>();
    if (!titles) return;
    {
        std::lock_guard lock(titles->lock);
        auto it = titles->projections.find(label);
        if (it != titles->projections.end() && it->second.pending) {
            it->second.projects.clear();
            it->second.active_workspace_id.reset();
            it->second.file_name.reset();
            it->second.pending = false;
        }
    }
    schedule_title_refresh(shell);
}

std::string seed_initial_title(ShellContext& shell, const std::string& label, const WindowTitleContext& context,
                               const std::vector<ClaimSnapshotEntry>& claims) {
    auto titles = shell.state.get<WindowTitles>();
    if (!titles) return "Ombly";
    WindowTitleProjection projection = project_context(context, claims, label, true);
    std::lock_guard lock(titles->lock);
    WindowTitleProjection& stored = titles->projections[label];
    projection.applied_title = stored.applied_title;
    projection.pending = true;
    stored = std::move(projection);
    return compose_titles(*titles)[label];
}

namespace {

using Clock = std::chrono::steady_clock;

void update_window_title_context(CommandCall& call, const TitleContextArgs& args) {
    auto context = decode_title_context(args.context.value);
    if (!context) return call.reject_message(invalid_args_text("context", call.definition.name, context.error()));
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    auto titles = call.shell.state.get<WindowTitles>();
    auto windows = call.shell.state.get<ProjectWindows>();
    if (!titles || !windows) return call.reject_message("Window title state is unavailable");
    const std::string label = call.caller().window_label;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(titles->lock);
        generation = ++titles->generation_counter;
        titles->generations[label] = generation;
    }
    std::vector<ClaimSnapshotEntry> claims;
    {
        std::unique_lock lock(windows->lock, std::defer_lock);
        if (!lock.try_lock_until(deadline)) return call.reject_message("Window title update timed out");
        claims = windows->claim_snapshot();
    }
    WindowTitleProjection projected = project_context(*context, claims, label, false);
    auto reply = std::make_shared<std::promise<Status<std::string>>>();
    auto future = reply->get_future();
    ShellContext& shell = call.shell;
    shell.app.post_to_main([&shell, titles, label, generation, deadline, reply, projected = std::move(projected)]() {
        Status<std::string> outcome = [&]() -> Status<std::string> {
            {
                std::lock_guard lock(titles->lock);
                if (Clock::now() >= deadline) return fail(std::string("Window title update timed out"));
                auto current = titles->generations.find(label);
                if (current == titles->generations.end() || current->second != generation)
                    return fail(std::string("Window title update was superseded or cancelled"));
                if (!shell.app.has_window(label)) return fail(std::string("Window is no longer available"));
                const bool empty = projected.projects.empty() && !projected.active_workspace_id && !projected.file_name;
                auto existing = titles->projections.find(label);
                if (!(empty && existing != titles->projections.end() && existing->second.pending)) {
                    WindowTitleProjection& stored = titles->projections[label];
                    std::optional<std::string> applied = stored.applied_title;
                    stored = projected;
                    stored.applied_title = applied;
                    stored.pending = false;
                }
            }
            return apply_titles(shell);
        }();
        if (!outcome) log_title_warning(outcome.error());
        reply->set_value(std::move(outcome));
    });
    if (future.wait_until(deadline) != std::future_status::ready)
        return call.reject_message("Window title update timed out");
    auto outcome = future.get();
    if (!outcome) return call.reject_message(outcome.error());
    call.resolve_null();
}

}  // namespace

void add_window_title_commands(UiCommandSurface& surface) {
    surface.add_body("update_window_title_context", &update_window_title_context);
}

}  // namespace ombly::desktop
