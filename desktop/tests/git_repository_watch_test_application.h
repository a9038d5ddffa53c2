// An application without windows for the Git repository watch tests: tasks and blocking jobs
// run at once on the calling thread, and emitted events are recorded.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/application.h"

namespace ombly::desktop::testing {

class InlineApplication : public gui::Application {
public:
    std::vector<std::pair<std::string, std::string>> emitted() {
        std::lock_guard lock(mutex_);
        return emitted_;
    }
    void refuse_emits(std::string error) { emit_error_ = std::move(error); }

    gui::GuiStatus emit(const std::string& event, const std::string& payload_json,
                        const std::optional<std::string>&) override {
        if (emit_error_) return fail(*emit_error_);
        std::lock_guard lock(mutex_);
        emitted_.emplace_back(event, payload_json);
        return Ok{};
    }
    void spawn(std::function<void()> work) override { work(); }
    Result<Ok, gui::Error> run_blocking(std::function<void()> work) override {
        work();
        return Ok{};
    }

    // Nothing below is used by the watch commands.
    void set_command_handler(std::function<bool(gui::Invocation&)>) override {}
    void set_command_gate(std::shared_ptr<const gui::CommandGate>) override {}
    void register_plugin_command(const std::string&, gui::PluginHandler) override {}
    void set_window_destroyed_handler(std::function<void(const std::string&)>) override {}
    void register_scheme(const std::string&, SchemeHandler) override {}
    void add_page_script(const std::string&) override {}
    void show_message_now(const std::string&, const std::string&) override {}
    gui::GuiStatus create_window(const gui::WindowOptions&) override { return Ok{}; }
    bool has_window(const std::string&) const override { return false; }
    std::vector<std::string> window_labels() const override { return {}; }
    gui::GuiStatus set_title(const std::string&, const std::string&) override { return Ok{}; }
    gui::GuiStatus show(const std::string&) override { return Ok{}; }
    gui::GuiStatus unminimize(const std::string&) override { return Ok{}; }
    gui::GuiStatus focus(const std::string&) override { return Ok{}; }
    gui::GuiStatus close(const std::string&) override { return Ok{}; }
    gui::GuiStatus set_theme(const std::string&, gui::Theme) override { return Ok{}; }
    std::optional<gui::Theme> theme(const std::string&) const override { return std::nullopt; }
    gui::GuiStatus set_window_background(const std::string&, gui::Rgba) override { return Ok{}; }
    gui::GuiStatus set_webview_background(const std::string&, gui::Rgba) override { return Ok{}; }
    gui::GuiStatus set_icon(const std::string&, const std::vector<std::uint8_t>&, int, int) override { return Ok{}; }
    gui::GuiStatus evaluate_script(const std::string&, const std::string&) override { return Ok{}; }
    void show_file_dialog(const std::string&, gui::FileDialogOptions,
                          std::function<void(std::optional<std::vector<std::string>>)>) override {}
    void show_message(const std::string&, const std::string&, const std::string&, bool,
                      std::function<void(bool)>) override {}
    void popup_menu(const std::string&, std::vector<gui::MenuItem>,
                    std::function<void(const std::string&)>) override {}
    void set_clipboard_text(const std::string&) override {}
    std::optional<std::string> clipboard_text() override { return std::nullopt; }
    std::uint32_t clipboard_sequence() const override { return 0; }
    gui::GuiStatus start_dragging(const std::string&) override { return Ok{}; }
    gui::GuiStatus minimize(const std::string&) override { return Ok{}; }
    gui::GuiStatus toggle_maximize(const std::string&) override { return Ok{}; }
    std::optional<std::string> title(const std::string&) const override { return std::nullopt; }
    void call_script(const std::string&, const std::string&,
                     std::function<void(Result<std::string, gui::Error>)>) override {}
    void save_window_state() override {}
    void add_listener(const std::string&, const std::string&) override {}
    void remove_listener(const std::string&, const std::string&) override {}
    void post_to_main(std::function<void()> work) override { work(); }
    int run(std::function<void(gui::RunEvent)>) override { return 0; }
    void every(unsigned, std::function<bool()>) override {}
    void exit(int) override {}

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> emitted_;
    std::optional<std::string> emit_error_;
};

}  // namespace ombly::desktop::testing
