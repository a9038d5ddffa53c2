// The catalogue of every type the core decodes: its name, whether it is a union's record-like
// variant ("struct variant Action::Move") or a plain record ("struct GitStatusRequest"), and
// how it treats keys it does not declare. Plain data, one constant table; the codec's own
// descriptions must agree with it (the catalogue test checks every registered record).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ombly::codec::catalogue {

// The module family whose decoders use the type, in the order of the modules.
enum class Family : std::uint8_t {
    CoreEnvelope,
    Git,
    GitHub,
    VcsProviders,
    AgentManagement,
    McpConfiguration,
    AiCommitMessages,
    DiagnosticsLogs,
    ProjectGenerators,
    Build,
    Maven,
    RunConfigurations,
    Toolchains,
    Debugging,
    LanguageServers,
    JavaServices,
    Plugins,
    Settings,
    Workspace,
    LocalHistory,
    ProcessInventory,
    Remote,
    Community,
    Shared,
};

enum class Form : std::uint8_t { Struct, StructVariant };

// Unknown keys: ignored, rejected (the type is strict), or as the type's own rules state
// (names shared by several types, or types whose handling is given with the type).
enum class UnknownKeys : std::uint8_t { Ignored, Rejected, StatedByType };

struct Entry {
    Family family;
    std::string_view name;
    Form form;
    UnknownKeys unknown_keys;
};

inline constexpr std::size_t kEntryCount = 576;

// All entries, grouped by family, in catalogue order. Names repeat across families.
std::span<const Entry> entries();

// The unions of the core, by how they are read.
std::span<const std::string_view> internally_tagged_unions();
std::span<const std::string_view> untagged_unions();

// The text that follows ", expected " in a failure: "struct X" or "struct variant U::V".
std::string description(const Entry& entry);

// Every entry with this name and form is counted; 0 when the name is not catalogued.
std::size_t count_named(std::string_view name, Form form);

}  // namespace ombly::codec::catalogue
