// Answers of the process inventory: the processes the IDE started, the plan of what happens to
// them, and the settlement of the user's choices.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "json/value.h"
#include "process/termination_settings.h"
#include "wire/process_enums.h"

namespace ombly {

enum class ProcessCategory { AgentTask, AgentInfrastructure, BackgroundService, Terminal, Other };

// The process identifier and the start time together identify one process.
struct ProcessIdentity {
    std::int64_t process_id = 0;
    std::uint64_t start_time = 0;
    friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

struct InventoryItem {
    std::string id;
    ProcessCategory category = ProcessCategory::Other;
    ProcessKind kind = ProcessKind::Run;
    bool detached = false;
    std::string name;
    std::string detail;
    std::int64_t root_process_id = 0;
    std::uint64_t started_at = 0;
    std::optional<std::string> agent_name;
    std::optional<std::string> workspace;
    std::optional<std::string> working_directory;
    std::vector<ProcessIdentity> processes;
    friend bool operator==(const InventoryItem&, const InventoryItem&) = default;
};

struct LifecycleDecision {
    std::string id;
    ProcessKind kind = ProcessKind::Run;
    ProcessPolicy policy = ProcessPolicy::Terminate;
    SettleAction action = SettleAction::Defer;
    std::string reason;
    friend bool operator==(const LifecycleDecision&, const LifecycleDecision&) = default;
};

struct ProcessLifecyclePlan {
    std::uint64_t graceful_stop_milliseconds = 0;
    std::vector<LifecycleDecision> decisions;
    friend bool operator==(const ProcessLifecyclePlan&, const ProcessLifecyclePlan&) = default;
};

struct ProcessInventory {
    std::vector<InventoryItem> items;
    std::optional<ProcessLifecyclePlan> plan;
    friend bool operator==(const ProcessInventory&, const ProcessInventory&) = default;
};

struct ProcessSettlement {
    std::vector<std::string> terminate;
    std::vector<std::string> keep;
    TerminationSettings settings;
    friend bool operator==(const ProcessSettlement&, const ProcessSettlement&) = default;
};

json::Value encode_process_inventory(ProcessInventory inventory);
json::Value encode_process_lifecycle_plan(ProcessLifecyclePlan plan);
json::Value encode_process_lifecycle_settlement(ProcessSettlement settlement);

}  // namespace ombly

namespace ombly::codec {

template <>
struct Record<ProcessIdentity> {
    using T = ProcessIdentity;
    static constexpr std::string_view name = "ProcessIdentity";
    static constexpr auto fields = std::tuple{required("processId", &T::process_id), required("startTime", &T::start_time)};
};

}  // namespace ombly::codec
