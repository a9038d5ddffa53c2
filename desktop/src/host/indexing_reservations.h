// The indexing reservations of windows: owner ids made unique per window, roots written in
// one canonical form, refreshes only at the revision a window holds, and search replies
// withheld when the index of their root moved while they ran.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/root_refreshes.h"
#include "json/value.h"
#include "shell/core_host.h"

namespace ombly::desktop {

// Sends "workspace-indexing-refreshed" with the payload (JSON text) to every window.
using IndexingAnnouncer = std::function<void(const std::string& payload_json)>;

// The nearest existing ancestor's real path plus the missing tail, taken component by
// component (empty and "." components dropped); the text unchanged when nothing of it
// resolves. Bytes that are not UTF-8 become U+FFFD.
std::string canonical_root_key(const std::string& root);

// {"id": the request's id or null, "ok": false, "error": {"code": "cancelled", ...}}
std::string window_closed_reply(const json::Value* id);

bool is_indexing_command(std::string_view command);
bool is_index_guarded_command(std::string_view command);

// Each runs through `host`'s core under its windows' reservations.
std::string run_indexing_command(CoreHost& host, const std::string& window_label, json::Value request,
                                 const std::string& request_text);
std::string run_index_guarded_command(CoreHost& host, const json::Value& request, const std::string& request_text);

std::optional<std::uint64_t> note_indexing_revision(CoreHost& host, const std::string& window_label,
                                                    const std::string& request_text);
void announce_indexing_refresh(const IndexingAnnouncer& announce, const std::string& request_text,
                               const std::string& reply_text, std::optional<std::uint64_t> noted);

RootCoordinator indexing_gate_for_root(CoreHost& host, const std::string& root_key);

// A JSON value that is a non-negative integer; anything else is no revision.
std::optional<std::uint64_t> optional_revision(const json::Value* value);

}  // namespace ombly::desktop
