#include "document/lifecycle.h"

#include "base/text/trim.h"
#include "workspace/text_match.h"

namespace ombly::document {

namespace {

using Action = DocumentLifecycleAction;

CoreError invalid(std::string message) { return core_error_from_message(std::move(message)); }
CoreError empty_operation() { return invalid("Save operationID must not be empty"); }
bool blank(const std::string& text) { return ombly::text::trim_unicode_white_space(text).empty(); }

CoreStatus validate(const DocumentLifecycleState& state) {
    const CoreError unordered = invalid("Document lifecycle revisions must be monotonically ordered");
    if (const auto* dirty = std::get_if<DirtyState>(&state)) {
        if (dirty->saved_revision > dirty->revision) return fail(unordered);
    } else if (const auto* conflict = std::get_if<ConflictState>(&state)) {
        if (conflict->saved_revision > conflict->revision) return fail(unordered);
    } else if (const auto* saving = std::get_if<SavingState>(&state)) {
        if (blank(saving->operation_id)) return fail(empty_operation());
        if (saving->saved_revision > saving->save_revision || saving->save_revision > saving->revision) {
            return fail(unordered);
        }
    }
    return Ok{};
}

std::uint64_t revision_of(const DocumentLifecycleState& state) {
    return std::visit([](const auto& s) { return s.revision; }, state);
}

std::uint64_t saved_of(const DocumentLifecycleState& state) {
    return std::visit(
        [](const auto& s) -> std::uint64_t {
            if constexpr (requires { s.saved_revision; }) return s.saved_revision;
            else return s.revision;
        },
        state);
}

DocumentLifecycleDecision keep(const DocumentLifecycleState& state, Action action) { return {state, action}; }

CoreResult<DocumentLifecycleDecision> on_save_result(const DocumentLifecycleState& state, const std::string& id,
                                                     bool succeeded) {
    const auto* saving = std::get_if<SavingState>(&state);
    const bool matching = saving && saving->operation_id == id;
    if (!matching) {
        if (blank(id)) return fail(empty_operation());
        return keep(state, Action::IgnoreStaleResult);
    }
    if (!succeeded) return DocumentLifecycleDecision{DirtyState{saving->revision, saving->saved_revision}, Action::ReportSaveFailure};
    if (saving->revision == saving->save_revision) return DocumentLifecycleDecision{CleanState{saving->revision}, Action::None};
    return DocumentLifecycleDecision{DirtyState{saving->revision, saving->save_revision}, Action::None};
}

}  // namespace

CoreResult<DocumentLifecycleDecision> decide_lifecycle(const DocumentLifecycleRequest& request) {
    const DocumentLifecycleState& state = request.state;
    if (auto valid = validate(state); !valid) return fail(std::move(valid).error());
    const std::uint64_t r = revision_of(state);
    const std::uint64_t s = saved_of(state);
    return std::visit(
        [&](const auto& event) -> CoreResult<DocumentLifecycleDecision> {
            using E = std::decay_t<decltype(event)>;
            if constexpr (std::is_same_v<E, EditedEvent>) {
                if (event.revision <= r) return fail(invalid("Edited document revision must advance monotonically"));
                if (std::holds_alternative<CleanState>(state)) return DocumentLifecycleDecision{DirtyState{event.revision, r}, Action::None};
                if (std::holds_alternative<DirtyState>(state)) {
                    if (event.matches_saved_content) return DocumentLifecycleDecision{CleanState{event.revision}, Action::None};
                    return DocumentLifecycleDecision{DirtyState{event.revision, s}, Action::None};
                }
                if (const auto* saving = std::get_if<SavingState>(&state)) {
                    SavingState next = *saving;
                    next.revision = event.revision;
                    return DocumentLifecycleDecision{next, Action::None};
                }
                return DocumentLifecycleDecision{ConflictState{event.revision, s}, Action::None};
            } else if constexpr (std::is_same_v<E, SaveStartedEvent>) {
                if (blank(event.operation_id)) return fail(empty_operation());
                if (std::holds_alternative<DirtyState>(state)) {
                    return DocumentLifecycleDecision{SavingState{event.operation_id, r, s, r}, Action::WriteToDisk};
                }
                if (std::holds_alternative<ConflictState>(state)) return keep(state, Action::ShowConflict);
                return keep(state, Action::None);
            } else if constexpr (std::is_same_v<E, SaveSucceededEvent>) {
                return on_save_result(state, event.operation_id, true);
            } else if constexpr (std::is_same_v<E, SaveFailedEvent>) {
                return on_save_result(state, event.operation_id, false);
            } else if constexpr (std::is_same_v<E, ExternalChangedEvent>) {
                if (std::holds_alternative<CleanState>(state)) return keep(state, Action::ReloadFromDisk);
                if (std::holds_alternative<ConflictState>(state)) return keep(state, Action::ShowConflict);
                return DocumentLifecycleDecision{ConflictState{r, s}, Action::ShowConflict};
            } else if constexpr (std::is_same_v<E, DiskConflictEvent>) {
                if (std::holds_alternative<ConflictState>(state)) return keep(state, Action::ShowConflict);
                return DocumentLifecycleDecision{ConflictState{r, s}, Action::ShowConflict};
            } else if constexpr (std::is_same_v<E, ReloadSucceededEvent>) {
                return DocumentLifecycleDecision{CleanState{event.revision}, Action::None};
            } else if constexpr (std::is_same_v<E, KeepEditorEvent>) {
                if (std::holds_alternative<ConflictState>(state)) return DocumentLifecycleDecision{DirtyState{r, s}, Action::None};
                return keep(state, Action::None);
            } else {
                if (std::holds_alternative<ConflictState>(state)) return keep(state, Action::ReloadFromDisk);
                return keep(state, Action::None);
            }
        },
        request.event);
}

json::Value encode_document_lifecycle_decision(const DocumentLifecycleDecision& decision) {
    json::Object state;
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, CleanState>) {
                state.append_new("status", json::Value("clean"));
                state.append_new("revision", json::Value(s.revision));
            } else if constexpr (std::is_same_v<S, SavingState>) {
                state.append_new("status", json::Value("saving"));
                state.append_new("revision", json::Value(s.revision));
                state.append_new("savedRevision", json::Value(s.saved_revision));
                state.append_new("saveRevision", json::Value(s.save_revision));
                state.append_new("operationId", json::Value(s.operation_id));
            } else {
                state.append_new("status", json::Value(std::is_same_v<S, DirtyState> ? "dirty" : "conflict"));
                state.append_new("revision", json::Value(s.revision));
                state.append_new("savedRevision", json::Value(s.saved_revision));
            }
        },
        decision.state);
    json::Object out;
    out.append_new("state", json::Value(std::move(state)));
    out.append_new("action", codec::encode(decision.action));
    return json::Value(std::move(out));
}

}  // namespace ombly::document
