// The life of an open editor document (clean, dirty, saving, conflict): given its state and
// what just happened, the next state and what the editor must do. A pure function.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "codec/codec.h"
#include "protocol/core_error.h"

namespace ombly::document {

struct CleanState {
    std::uint64_t revision = 0;
};
struct DirtyState {
    std::uint64_t revision = 0;
    std::uint64_t saved_revision = 0;
};
struct SavingState {
    std::string operation_id;
    std::uint64_t revision = 0;
    std::uint64_t saved_revision = 0;
    std::uint64_t save_revision = 0;
};
struct ConflictState {
    std::uint64_t revision = 0;
    std::uint64_t saved_revision = 0;
};
using DocumentLifecycleState = std::variant<CleanState, DirtyState, SavingState, ConflictState>;

struct EditedEvent {
    std::uint64_t revision = 0;
    bool matches_saved_content = false;
};
struct SaveStartedEvent {
    std::string operation_id;
};
struct SaveSucceededEvent {
    std::string operation_id;
};
struct SaveFailedEvent {
    std::string operation_id;
};
struct ExternalChangedEvent {};
struct DiskConflictEvent {};
struct ReloadSucceededEvent {
    std::uint64_t revision = 0;
};
struct KeepEditorEvent {};
struct LoadDiskEvent {};
using DocumentLifecycleEvent =
    std::variant<EditedEvent, SaveStartedEvent, SaveSucceededEvent, SaveFailedEvent, ExternalChangedEvent,
                 DiskConflictEvent, ReloadSucceededEvent, KeepEditorEvent, LoadDiskEvent>;

struct DocumentLifecycleRequest {
    DocumentLifecycleState state;
    DocumentLifecycleEvent event;
};

enum class DocumentLifecycleAction : std::uint8_t {
    None,
    WriteToDisk,
    ReloadFromDisk,
    ShowConflict,
    ReportSaveFailure,
    IgnoreStaleResult,
};

struct DocumentLifecycleDecision {
    DocumentLifecycleState state;
    DocumentLifecycleAction action = DocumentLifecycleAction::None;
};

CoreResult<DocumentLifecycleDecision> decide_lifecycle(const DocumentLifecycleRequest& request);
json::Value encode_document_lifecycle_decision(const DocumentLifecycleDecision& decision);

}  // namespace ombly::document

namespace ombly::codec {
namespace doc = ombly::document;
template <> struct Record<doc::CleanState> {
    using T = doc::CleanState;
    static constexpr std::string_view name = "DocumentLifecycleState::Clean";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{required("revision", &T::revision)};
};
template <> struct Record<doc::DirtyState> {
    using T = doc::DirtyState;
    static constexpr std::string_view name = "DocumentLifecycleState::Dirty";
    static constexpr bool variant = true;
    static constexpr auto fields =
        std::tuple{required("revision", &T::revision), required("savedRevision", &T::saved_revision)};
};
template <> struct Record<doc::SavingState> {
    using T = doc::SavingState;
    static constexpr std::string_view name = "DocumentLifecycleState::Saving";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{
        required("operationId", &T::operation_id), required("revision", &T::revision),
        required("savedRevision", &T::saved_revision), required("saveRevision", &T::save_revision)};
};
template <> struct Record<doc::ConflictState> {
    using T = doc::ConflictState;
    static constexpr std::string_view name = "DocumentLifecycleState::Conflict";
    static constexpr bool variant = true;
    static constexpr auto fields =
        std::tuple{required("revision", &T::revision), required("savedRevision", &T::saved_revision)};
};
template <> struct TaggedUnion<doc::DocumentLifecycleState> {
    static constexpr std::string_view name = "DocumentLifecycleState";
    static constexpr std::string_view tag = "status";
    static constexpr std::array<std::string_view, 4> tokens{"clean", "dirty", "saving", "conflict"};
};
template <> struct Record<doc::EditedEvent> {
    using T = doc::EditedEvent;
    static constexpr std::string_view name = "DocumentLifecycleEvent::Edited";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{required("revision", &T::revision),
                                              required("matchesSavedContent", &T::matches_saved_content)};
};
template <> struct Record<doc::SaveStartedEvent> {
    using T = doc::SaveStartedEvent;
    static constexpr std::string_view name = "DocumentLifecycleEvent::SaveStarted";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{required("operationId", &T::operation_id)};
};
template <> struct Record<doc::SaveSucceededEvent> {
    using T = doc::SaveSucceededEvent;
    static constexpr std::string_view name = "DocumentLifecycleEvent::SaveSucceeded";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{required("operationId", &T::operation_id)};
};
template <> struct Record<doc::SaveFailedEvent> {
    using T = doc::SaveFailedEvent;
    static constexpr std::string_view name = "DocumentLifecycleEvent::SaveFailed";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{required("operationId", &T::operation_id)};
};
template <> struct Record<doc::ExternalChangedEvent> {
    static constexpr std::string_view name = "DocumentLifecycleEvent::ExternalChanged";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{};
};
template <> struct Record<doc::DiskConflictEvent> {
    static constexpr std::string_view name = "DocumentLifecycleEvent::DiskConflict";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{};
};
template <> struct Record<doc::ReloadSucceededEvent> {
    using T = doc::ReloadSucceededEvent;
    static constexpr std::string_view name = "DocumentLifecycleEvent::ReloadSucceeded";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{required("revision", &T::revision)};
};
template <> struct Record<doc::KeepEditorEvent> {
    static constexpr std::string_view name = "DocumentLifecycleEvent::KeepEditor";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{};
};
template <> struct Record<doc::LoadDiskEvent> {
    static constexpr std::string_view name = "DocumentLifecycleEvent::LoadDisk";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{};
};
template <> struct TaggedUnion<doc::DocumentLifecycleEvent> {
    static constexpr std::string_view name = "DocumentLifecycleEvent";
    static constexpr std::string_view tag = "type";
    static constexpr std::array<std::string_view, 9> tokens{"edited",          "saveStarted",  "saveSucceeded",
                                                            "saveFailed",      "externalChanged", "diskConflict",
                                                            "reloadSucceeded", "keepEditor",   "loadDisk"};
};
template <> struct Record<doc::DocumentLifecycleRequest> {
    using T = doc::DocumentLifecycleRequest;
    static constexpr std::string_view name = "DocumentLifecycleRequest";
    static constexpr auto fields = std::tuple{required("state", &T::state), required("event", &T::event)};
};
template <> struct Enum<doc::DocumentLifecycleAction> {
    static constexpr std::array<std::string_view, 6> tokens{"none",         "writeToDisk",       "reloadFromDisk",
                                                            "showConflict", "reportSaveFailure", "ignoreStaleResult"};
};
}  // namespace ombly::codec
