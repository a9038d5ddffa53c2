#include "process/lifecycle_responses.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

namespace ombly::codec {

template <>
struct Enum<ProcessCategory> {
    static constexpr std::array<std::string_view, 5> tokens = {"agentTask", "agentInfrastructure", "backgroundService",
                                                               "terminal", "other"};
};

template <>
struct Record<InventoryItem> {
    using T = InventoryItem;
    static constexpr std::string_view name = "InventoryItem";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("category", &T::category),
        required("kind", &T::kind),
        required("detached", &T::detached),
        required("name", &T::name),
        required("detail", &T::detail),
        required("rootProcessId", &T::root_process_id),
        required("startedAt", &T::started_at),
        optional("agentName", &T::agent_name).null_when_none(),
        optional("workspace", &T::workspace).null_when_none(),
        optional("workingDirectory", &T::working_directory).null_when_none(),
        required("processes", &T::processes),
    };
};

template <>
struct Record<LifecycleDecision> {
    using T = LifecycleDecision;
    static constexpr std::string_view name = "LifecycleDecision";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("kind", &T::kind),
        required("policy", &T::policy),
        required("action", &T::action),
        required("reason", &T::reason),
    };
};

template <>
struct Record<ProcessLifecyclePlan> {
    using T = ProcessLifecyclePlan;
    static constexpr std::string_view name = "ProcessLifecyclePlan";
    static constexpr auto fields = std::tuple{
        required("gracefulStopMilliseconds", &T::graceful_stop_milliseconds),
        required("decisions", &T::decisions),
    };
};

template <>
struct Record<ProcessInventory> {
    using T = ProcessInventory;
    static constexpr std::string_view name = "ProcessInventory";
    static constexpr auto fields = std::tuple{
        required("items", &T::items),
        optional("plan", &T::plan).null_when_none(),
    };
};

template <>
struct Record<ProcessSettlement> {
    using T = ProcessSettlement;
    static constexpr std::string_view name = "ProcessSettlement";
    static constexpr auto fields = std::tuple{
        required("terminate", &T::terminate),
        required("keep", &T::keep),
        required("settings", &T::settings),
    };
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_process_inventory(ProcessInventory inventory) { return codec::encode(inventory); }

json::Value encode_process_lifecycle_plan(ProcessLifecyclePlan plan) { return codec::encode(plan); }

json::Value encode_process_lifecycle_settlement(ProcessSettlement settlement) { return codec::encode(settlement); }

}  // namespace ombly
