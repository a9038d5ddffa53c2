#include "platform/gui/bridge_script.h"

namespace ombly::gui {

std::string_view bridge_script() {
    return R"JS((() => {
  if (window.__OMBLY__ || !window.webkit || !window.webkit.messageHandlers.ombly) return;
  const handler = window.webkit.messageHandlers.ombly;
  const listeners = new Map();
  const channels = new Map();
  let nextId = 1;
  class Channel {
    constructor(onmessage) { this.id = String(nextId++); this.onmessage = onmessage; channels.set(this.id, this); }
    close() { channels.delete(this.id); }
    toJSON() { return { __omblyChannel: this.id }; }
  }
  async function invoke(cmd, args) {
    const reply = await handler.postMessage(JSON.stringify({ cmd, args: args === undefined ? {} : args }));
    const answer = JSON.parse(reply);
    if (answer.ok) return answer.value;
    throw answer.error;
  }
  async function listen(event, callback) {
    let set = listeners.get(event);
    if (!set) {
      set = new Map();
      listeners.set(event, set);
      await invoke('plugin:event|listen', { event });
    }
    const id = nextId++;
    set.set(id, callback);
    return () => {
      set.delete(id);
      if (set.size === 0 && listeners.get(event) === set) {
        listeners.delete(event);
        invoke('plugin:event|unlisten', { event }).catch(() => {});
      }
    };
  }
  function deliver(event, payload) {
    const set = listeners.get(event);
    if (!set) return;
    for (const callback of [...set.values()]) {
      try { callback({ event, payload }); } catch (error) { console.error(error); }
    }
  }
  function channel(id, message) {
    const target = channels.get(id);
    if (target && target.onmessage) target.onmessage(message);
  }
  Object.defineProperty(window, '__OMBLY__', {
    value: Object.freeze({ invoke, listen, Channel, __deliver: deliver, __channel: channel }),
    writable: false, configurable: false,
  });
})();)JS";
}

}  // namespace ombly::gui
