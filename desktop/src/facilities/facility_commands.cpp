#include "facilities/facility_commands.h"

#include <atomic>
#include <regex>

#include "context/glob_pattern.h"
#include "facilities/facility_arguments.h"
#include "facilities/facility_command_arguments.h"
#include "facilities/file_system_commands.h"
#include "facilities/key_value_store.h"
#include "facilities/menu_commands.h"
#include "facilities/updater.h"
#include "context/permission_catalogue.h"
#include "json/writer.h"
#include "platform/gui/deep_link.h"
#include "platform/gui/opener.h"
#include "shell/shell_context.h"

namespace ombly::desktop {

namespace {

void resolve(const gui::Invocation& call, const json::Value& value) {
    auto text = json::write(value);
    if (!text) {
        call.responder.reject_message(text.error().description);
        return;
    }
    call.responder.resolve(std::move(*text));
}

std::string text_of(const json::Value& value) {
    auto text = json::write(value);
    return text ? std::move(*text) : std::string("null");
}

// Window commands act on the calling window; a label in the arguments must name it.
bool own_window(const gui::Invocation& call, const WindowArgs& args) {
    if (args.label && *args.label != call.caller.window_label) {
        call.responder.reject_message("Command " + call.command + " may only act on the calling window");
        return false;
    }
    return true;
}

std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void answer(const gui::Invocation& call, const gui::GuiStatus& status) {
    if (status)
        call.responder.resolve("null");
    else
        call.responder.reject_message(status.error());
}

bool url_matches(std::string_view pattern, std::string_view url) {
    auto compiled = UrlPattern::compile(pattern);
    return compiled && compiled->matches(url);
}

std::atomic<bool> restart_flag{false};

}  // namespace

bool restart_requested() { return restart_flag.load(); }

void register_facility_commands(gui::Application& app, std::shared_ptr<const AccessAuthority> authority,
                                const ApplicationContext& context, const std::vector<std::string>& arguments) {
    gui::Application* a = &app;
    // Events: a page hears an event only after it asked for it through this checked path.
    register_facility_command<EventArgs>(app, "plugin:event|listen", [a](gui::Invocation& call, const EventArgs& args) {
        if (args.event.empty()) return call.responder.reject_message("an event name is required");
        a->add_listener(call.caller.webview_label, args.event);
        call.responder.resolve("null");
    });
    register_facility_command<EventArgs>(app, "plugin:event|unlisten",
                                         [a](gui::Invocation& call, const EventArgs& args) {
                                             a->remove_listener(call.caller.webview_label, args.event);
                                             call.responder.resolve("null");
                                         });
    auto emit = [a](gui::Invocation& call, const EventArgs& args, std::optional<std::string> target) {
        if (args.event.empty()) return call.responder.reject_message("an event name is required");
        auto text = json::write(args.payload);
        if (!text) return call.responder.reject_message(text.error().description);
        answer(call, a->emit(args.event, *text, target));
    };
    register_facility_command<EventArgs>(
        app, "plugin:event|emit", [emit](gui::Invocation& call, const EventArgs& args) { emit(call, args, std::nullopt); });
    register_facility_command<EventArgs>(app, "plugin:event|emit_to", [emit](gui::Invocation& call,
                                                                             const EventArgs& args) {
        const std::string& target = args.target;
        // Events between workbench windows only; plugin pages are never a target.
        if (target.rfind("plugin-web-", 0) == 0) return call.responder.reject_message("events cannot target plugin pages");
        emit(call, args, target);
    });

    // Window.
    auto window_command = [&app](const char* name, gui::GuiStatus (gui::Application::*operation)(const std::string&)) {
        register_facility_command<WindowArgs>(app, std::string("plugin:window|") + name,
                                              [&app, operation](gui::Invocation& call, const WindowArgs& args) {
            if (!own_window(call, args)) return;
            answer(call, (app.*operation)(call.caller.window_label));
        });
    };
    window_command("close", &gui::Application::close);
    window_command("destroy", &gui::Application::close);
    window_command("minimize", &gui::Application::minimize);
    window_command("maximize", &gui::Application::toggle_maximize);
    window_command("toggle_maximize", &gui::Application::toggle_maximize);
    window_command("internal_toggle_maximize", &gui::Application::toggle_maximize);
    window_command("start_dragging", &gui::Application::start_dragging);
    register_facility_command<WindowArgs>(app, "plugin:window|set_title",
                                          [a](gui::Invocation& call, const WindowArgs& args) {
                                              if (!own_window(call, args)) return;
                                              answer(call, a->set_title(call.caller.window_label, args.value));
                                          });
    app.register_plugin_command("plugin:window|title", [a](gui::Invocation& call) {
        resolve(call, json::Value(a->title(call.caller.window_label).value_or("")));
    });
    app.register_plugin_command("plugin:window|theme", [a](gui::Invocation& call) {
        auto theme = a->theme(call.caller.window_label);
        resolve(call, theme ? json::Value(*theme == gui::Theme::Dark ? "dark" : "light") : json::Value());
    });
    app.register_plugin_command("plugin:window|get_all_windows", [a](gui::Invocation& call) {
        json::Array labels;
        for (const std::string& label : a->window_labels())
            if (label.rfind("plugin-web-", 0) != 0) labels.emplace_back(label);
        resolve(call, json::Value(std::move(labels)));
    });

    // Dialogs.
    register_facility_command<OpenDialogArgs>(app, "plugin:dialog|open", [a](gui::Invocation& call,
                                                                           const OpenDialogArgs& args) {
        gui::FileDialogOptions options;
        options.directory = args.directory;
        options.multiple = args.multiple;
        options.title = args.title;
        if (!args.default_path.empty()) options.default_path = args.default_path;
        const bool multiple = options.multiple;
        auto responder = call.responder;
        a->show_file_dialog(call.caller.window_label, options, [responder, multiple](auto chosen) {
            json::Value out;
            if (chosen && multiple) {
                json::Array paths;
                for (auto& p : *chosen) paths.emplace_back(p);
                out = json::Value(std::move(paths));
            } else if (chosen && !chosen->empty()) {
                out = json::Value(chosen->front());
            }
            responder.resolve(text_of(out));
        });
    });
    register_facility_command<OpenDialogArgs>(app, "plugin:dialog|save", [a](gui::Invocation& call,
                                                                           const OpenDialogArgs& args) {
        gui::FileDialogOptions options;
        options.save = true;
        options.title = args.title;
        auto responder = call.responder;
        a->show_file_dialog(call.caller.window_label, options, [responder](auto chosen) {
            json::Value out;
            if (chosen && !chosen->empty()) out = json::Value(chosen->front());
            responder.resolve(text_of(out));
        });
    });
    register_facility_command<MessageDialogArgs>(app, "plugin:dialog|message", [a](gui::Invocation& call,
                                                                                 const MessageDialogArgs& args) {
        auto responder = call.responder;
        const std::string& buttons = args.buttons;
        const bool question = buttons == "OkCancel" || buttons == "YesNo" || buttons == "YesNoCancel";
        a->show_message(call.caller.window_label, args.title, args.message, question,
                        [responder](bool ok) { responder.resolve(ok ? "true" : "false"); });
    });

    // Application identity.
    const std::string name = context.config.product_name.value_or("");
    const std::string version = context.package.version.text();
    const std::string identifier = context.config.identifier;
    app.register_plugin_command("plugin:app|name", [name](gui::Invocation& c) { resolve(c, json::Value(name)); });
    app.register_plugin_command("plugin:app|version", [version](gui::Invocation& c) { resolve(c, json::Value(version)); });
    app.register_plugin_command("plugin:app|identifier",
                                [identifier](gui::Invocation& c) { resolve(c, json::Value(identifier)); });
    app.register_plugin_command("plugin:app|" + std::string(kFrameworkVersionCommand),
                                [](gui::Invocation& c) { resolve(c, json::Value("ombly-gtk-1")); });

    // Clipboard text.
    app.register_plugin_command("plugin:clipboard-manager|read_text", [a](gui::Invocation& call) {
        auto text = a->clipboard_text();
        resolve(call, text ? json::Value(*text) : json::Value());
    });
    register_facility_command<ClipboardTextArgs>(app, "plugin:clipboard-manager|write_text",
                                                 [a](gui::Invocation& call, const ClipboardTextArgs& args) {
        a->set_clipboard_text(args.text);
        call.responder.resolve("null");
    });

    // Opener: URLs within the opener scope; paths never run anything.
    register_facility_command<OpenUrlArgs>(app, "plugin:opener|open_url", [authority](gui::Invocation& call,
                                                                                    const OpenUrlArgs& args) {
        const std::string& url = args.url;
        const AccessDecision decision = authority->check(call.command, call.caller);
        if (!scope_admits(decision, "url", url, &url_matches))
            return call.responder.reject_message("Not allowed to open url " + url);
        auto opened = gui::open_url(url);
        if (!opened) return call.responder.reject_message(opened.error());
        call.responder.resolve("null");
    });
    register_facility_command<OpenPathArgs>(app, "plugin:opener|reveal_item_in_dir",
                                            [](gui::Invocation& call, const OpenPathArgs& args) {
        auto opened = gui::reveal_in_folder(args.path);
        if (!opened) return call.responder.reject_message(opened.error());
        call.responder.resolve("null");
    });

    // Shell open: the target must pass the validator of the grant's scope.
    register_facility_command<OpenPathArgs>(app, "plugin:shell|open", [authority](gui::Invocation& call,
                                                                                const OpenPathArgs& args) {
        const std::string& target = args.path;
        const AccessDecision decision = authority->check(call.command, call.caller);
        auto validator_matches = [](std::string_view pattern, std::string_view value) {
            try {
                return std::regex_search(std::string(value), std::regex(std::string(pattern)));
            } catch (const std::regex_error&) {
                return false;
            }
        };
        if (!scope_admits(decision, "validator", target, validator_matches))
            return call.responder.reject_message("Not allowed to open " + target);
        // A file URL names a local file, which is refused when opening it would run it.
        auto opened = target.rfind("file://", 0) == 0 ? gui::open_path(percent_decoded(target.substr(7)))
                                                      : gui::open_url(target);
        if (!opened) return call.responder.reject_message(opened.error());
        call.responder.resolve("null");
    });

    // Process.
    register_facility_command<ExitArgs>(app, "plugin:process|exit", [a](gui::Invocation& call, const ExitArgs& args) {
        const json::Value& code = args.code;
        call.responder.resolve("null");
        int status = 0;
        if (code.kind() == json::Kind::Uint) status = static_cast<int>(code.as_uint());
        if (code.kind() == json::Kind::Int) status = static_cast<int>(code.as_int());
        a->exit(status);
    });

    // Updater: the feed and the verification key are the configuration's updater settings.
    const UpdaterConfig updater = updater_settings(context.config.plugins.find("updater"),
                                                   resolve_app_folders(context.config.identifier).data,
                                                   context.package.version);
    app.register_plugin_command("plugin:updater|check", [a, updater](gui::Invocation& call) {
        auto responder = call.responder;
        a->spawn([updater, responder] {
            auto candidate = check_for_update(updater);
            if (!candidate) return responder.reject_message(candidate.error());
            if (!candidate->has_value()) return responder.resolve("null");
            json::Object out;
            out.append_new("version", (*candidate)->version);
            out.append_new("notes", (*candidate)->notes);
            responder.resolve(text_of(json::Value(std::move(out))));
        });
    });
    const std::filesystem::path updates = resolve_app_folders(context.config.identifier).local_data / "updates";
    app.register_plugin_command("plugin:updater|download", [a, updater, updates](gui::Invocation& call) {
        auto responder = call.responder;
        a->spawn([updater, updates, responder] {
            auto candidate = check_for_update(updater);
            if (!candidate) return responder.reject_message(candidate.error());
            if (!candidate->has_value()) return responder.resolve("null");
            const std::string name = std::filesystem::path((*candidate)->url).filename().string();
            const auto destination = updates / (name.empty() ? std::string("update") : name);
            if (auto done = download_update(updater, **candidate, destination); !done)
                return responder.reject_message(done.error());
            responder.resolve(text_of(json::Value(destination.string())));
        });
    });

    register_store_commands(app, std::make_shared<KeyValueStores>(resolve_app_folders(context.config.identifier).data));

    // Deep links this start was given.
    const auto links = gui::deep_links_in(arguments, context.config.deep_link_schemes);
    app.register_plugin_command("plugin:deep-link|get_current", [links](gui::Invocation& call) {
        json::Array out;
        for (const std::string& link : links) out.emplace_back(link);
        resolve(call, links.empty() ? json::Value() : json::Value(std::move(out)));
    });

    app.register_plugin_command("plugin:process|restart", [a](gui::Invocation& call) {
        restart_flag = true;
        call.responder.resolve("null");
        a->exit(0);
    });

    register_menu_commands(app);
    register_file_system_commands(app, authority);

    // Window state.
    app.register_plugin_command("plugin:window-state|filename",
                                [](gui::Invocation& c) { resolve(c, json::Value(".window-state.json")); });
    app.register_plugin_command("plugin:window-state|save_window_state", [a](gui::Invocation& call) {
        a->save_window_state();
        call.responder.resolve("null");
    });
}

}  // namespace ombly::desktop
