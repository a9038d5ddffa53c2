#include "shell/project_windows.h"

#include "json/writer.h"
#include "shell/command_arguments.h"
#include "shell/window_background.h"
#include "shell/window_titles.h"

namespace ombly::desktop {

ProjectWindowClaim ProjectWindows::claim(ProjectDirectoryIdentity identity, const std::string& label,
                                         const std::optional<std::string>& workspace_id) {
    auto it = table.find(identity);
    if (it == table.end()) {
        it = table.emplace(std::move(identity), ProjectWindowClaim{label, workspace_id}).first;
    } else if (it->second.label == label && !it->second.workspace_id) {
        it->second.workspace_id = workspace_id;  // the new identity closes its handle here
    }
    return it->second;
}

void ProjectWindows::release_claims(const std::string& label, const std::optional<std::string>& workspace_id) {
    std::erase_if(table, [&](const auto& entry) {
        if (entry.second.label != label) return false;
        return !workspace_id || (entry.second.workspace_id && *entry.second.workspace_id == *workspace_id);
    });
}

void ProjectWindows::release_pending(const std::string& label) {
    std::erase_if(table, [&](const auto& entry) { return entry.second.label == label && !entry.second.workspace_id; });
}

void ProjectWindows::prune_closed_windows(const gui::Application& app) {
    std::erase_if(table, [&](const auto& entry) { return !app.has_window(entry.second.label); });
}

std::vector<ClaimSnapshotEntry> ProjectWindows::claim_snapshot() const {
    std::vector<ClaimSnapshotEntry> out;
    for (const auto& [identity, claim] : table) out.push_back({claim.label, claim.workspace_id, identity.handle()});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.claim_key < b.claim_key; });
    return out;
}

std::uint64_t next_workspace_window_number() {
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1);
}

namespace {

Status<std::string> activate_owner(ShellContext& shell, const std::string& label,
                                   const std::optional<std::string>& workspace_id) {
    if (!shell.app.has_window(label)) return fail(std::string("Project window is no longer available"));
    if (workspace_id) {
        std::string payload;
        json::append_string(payload, *workspace_id);
        if (auto emitted = shell.app.emit("activate_project_workspace", payload); !emitted) return fail(emitted.error());
    }
    if (auto shown = shell.app.show(label); !shown) return fail(shown.error());
    if (auto restored = shell.app.unminimize(label); !restored) return fail(restored.error());
    if (auto focused = shell.app.focus(label); !focused) return fail(focused.error());
    return Ok{};
}

json::Value owner_value(const ProjectWindowClaim& claim) {
    json::Object out;
    out.append_new("label", claim.label);
    out.append_new("workspaceId", claim.workspace_id ? json::Value(*claim.workspace_id) : json::Value());
    return json::Value(std::move(out));
}

void claim_project_window(CommandCall& call, const ClaimProjectWindowArgs& args) {
    auto identity = identify_project_directory(args.path);
    if (!identity) return call.reject_message(identity.error());
    auto windows = call.shell.state.get<ProjectWindows>();
    if (!windows) return call.reject_message("Project window state is unavailable");
    std::lock_guard lock(windows->lock);
    windows->prune_closed_windows(call.shell.app);
    const std::string& label = call.caller().window_label;
    ProjectWindowClaim owner = windows->claim(std::move(*identity), label, args.workspace_id);
    if (args.activate && owner.label != label)
        if (auto activated = activate_owner(call.shell, owner.label, owner.workspace_id); !activated)
            return call.reject_message(activated.error());
    call.resolve(owner_value(owner));
}

void release_project_window(CommandCall& call, const WorkspaceIdArgs& args) {
    auto windows = call.shell.state.get<ProjectWindows>();
    if (windows) {
        std::lock_guard lock(windows->lock);
        windows->release_claims(call.caller().window_label, args.workspace_id);
    }
    call.resolve_null();
}

void release_pending_project_window(CommandCall& call) {
    auto windows = call.shell.state.get<ProjectWindows>();
    if (windows) {
        std::lock_guard lock(windows->lock);
        windows->release_pending(call.caller().window_label);
    }
    release_pending_title(call.shell, call.caller().window_label);
    call.resolve_null();
}

// Whether an open request names a local folder, and which.
std::optional<std::string> local_folder(const json::Value* request) {
    if (!request || !request->is_object() || request->find("remoteConnectionId")) return std::nullopt;
    const json::Value* directory = request->find("isDirectory");
    const json::Value* type = request->find("type");
    const bool is_dir = (directory && directory->is_bool() && directory->as_bool()) ||
                        (type && type->is_string() && type->as_string() == "directory");
    const json::Value* path = request->find("path");
    if (!is_dir || !path || !path->is_string() || path->as_string().find("://") != std::string::npos)
        return std::nullopt;
    return path->as_string();
}

WindowTitleContext seed_context(const json::Value* request) {
    WindowTitleContext context;
    if (!request || !request->is_object() || request->find("remoteConnectionId")) return context;
    const json::Value* path = request->find("path");
    if (!path || !path->is_string() || path->as_string().find("://") != std::string::npos) return context;
    const std::string& text = path->as_string();
    std::string last = std::filesystem::path(text).filename().string();
    if (last.empty()) last = text;
    if (local_folder(request)) {
        context.projects.push_back({"initial-project", last, text});
        context.active_workspace_id = "initial-project";
    } else {
        context.file_name = last;
    }
    return context;
}

void create_app_window(CommandCall& call, const CreateAppWindowArgs& args) {
    const std::string label = "workspace-" + std::to_string(next_workspace_window_number());
    const json::Value* request = args.request ? &*args.request : nullptr;
    std::optional<ProjectDirectoryIdentity> identity;
    if (auto folder = local_folder(request)) {
        auto identified = identify_project_directory(*folder);
        if (!identified) return call.reject_message(identified.error());
        identity.emplace(std::move(*identified));
    }
    auto windows = call.shell.state.get<ProjectWindows>();
    if (!windows) return call.reject_message("Project window state is unavailable");
    std::lock_guard lock(windows->lock);
    windows->prune_closed_windows(call.shell.app);
    if (identity) {
        ProjectWindowClaim owner = windows->claim(std::move(*identity), label, std::nullopt);
        if (owner.label != label) {
            if (auto activated = activate_owner(call.shell, owner.label, owner.workspace_id); !activated)
                return call.reject_message(activated.error());
            return call.resolve(json::Value(owner.label));
        }
    }
    gui::WindowOptions definition;
    definition.label = label;
    definition.url = "index.html";
    definition.title = seed_initial_title(call.shell, label, seed_context(request), windows->claim_snapshot());
    definition.width = 1200;
    definition.height = 800;
    definition.min_width = 720;
    definition.min_height = 480;
    definition.decorations = false;
    definition.background = load_window_background(window_background_path(call.shell.folders.local_data));
    if (auto created = call.shell.app.create_window(definition); !created) {
        windows->release_claims(label, std::nullopt);
        remove_closed_window_title(call.shell, label);
        return call.reject_message(created.error());
    }
    schedule_title_refresh(call.shell);
    call.resolve(json::Value(label));
}

}  // namespace

void release_closed_window(ShellContext& shell, const std::string& label) {
    shell.app.spawn([&shell, label] {
        auto windows = shell.state.get<ProjectWindows>();
        if (!windows) return;
        std::lock_guard lock(windows->lock);
        windows->release_claims(label, std::nullopt);
    });
}

void add_project_window_commands(UiCommandSurface& surface) {
    surface.add_body("claim_project_window", &claim_project_window);
    surface.add_body("release_project_window", &release_project_window);
    surface.add_body("release_pending_project_window", &release_pending_project_window);
    surface.add_body("create_app_window", &create_app_window);
}

}  // namespace ombly::desktop
