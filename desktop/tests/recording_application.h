// An application framework without windows for the tests of commands and publishers: tasks,
// main-thread work and blocking jobs run at once on the calling thread, and every emitted event
// is recorded with the window it was sent to. Emits and blocking jobs fail on demand.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/application.h"

namespace ombly::desktop::testing {

struct EmittedEvent {
    std::string event;
    std::string payload;
    std::optional<std::string> target;  // none: every window
};

class RecordingApplication final : public gui::Application {
public:
    std::optional<std::string> emit_failure;   // set: emit fails with this text and records nothing
    std::optional<std::string> fail_blocking;  // set: the blocking pool fails with this description
    std::atomic<int> blocking_jobs = 0;        // blocking jobs asked for, failed ones included

    std::vector<EmittedEvent> emitted_events() {
        std::lock_guard lock(mutex_);
        return emitted_;
    }
    // The events and their payloads, for tests that do not look at the target window.
    std::vector<std::pair<std::string, std::string>> emitted() {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (EmittedEvent& sent : emitted_events()) pairs.emplace_back(std::move(sent.event), std::move(sent.payload));
        return pairs;
    }
    // Waits up to ten seconds for an event whose payload contains `text`.
    std::optional<EmittedEvent> wait_for_payload(const std::string& text) {
        std::unique_lock lock(mutex_);
        std::optional<EmittedEvent> found;
        changed_.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const EmittedEvent& sent : emitted_)
                if (sent.payload.find(text) != std::string::npos) found = sent;
            return found.has_value();
        });
        return found;
    }

    gui::GuiStatus emit(const std::string& event, const std::string& payload_json,
                        const std::optional<std::string>& target) override {
        if (emit_failure) return fail(*emit_failure);
        {
            std::lock_guard lock(mutex_);
            emitted_.push_back({event, payload_json, target});
        }
        changed_.notify_all();
        return Ok{};
    }
    void spawn(std::function<void()> work) override { work(); }
    void post_to_main(std::function<void()> work) override { work(); }
    Result<Ok, gui::Error> run_blocking(std::function<void()> work) override {
        ++blocking_jobs;
        if (fail_blocking) return fail(*fail_blocking);
        work();
        return Ok{};
    }

    // The facility commands registered, by key.
    void register_plugin_command(const std::string& key, gui::PluginHandler handler) override {
        plugin_commands[key] = std::move(handler);
    }
    std::map<std::string, gui::PluginHandler> plugin_commands;

    // Nothing below is used by the code under test.
    void set_command_handler(std::function<bool(gui::Invocation&)>) override {}
    void set_command_gate(std::shared_ptr<const gui::CommandGate>) override {}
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
    int run(std::function<void(gui::RunEvent)>) override { return 0; }
    void every(unsigned, std::function<bool()>) override {}
    void exit(int) override {}

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<EmittedEvent> emitted_;
};

}  // namespace ombly::desktop::testing
