// The Git console's records as the UI sends them back for presentation: one record per Git
// invocation with its arguments, temporary configuration, output lines and outcome.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "codec/codec.h"

namespace ombly::git::wire {

// One "-c" entry: name then value, a JSON array of exactly two strings.
struct ConsoleConfigPair {
    std::string key;
    std::string value;
};

struct ConsoleLine {
    std::string stream;
    std::string text;
};

struct ConsoleRemoteResult {
    bool succeeded = false;
    bool references_available = false;
    std::optional<std::int64_t> updated_reference_count;
    std::optional<std::int64_t> deleted_reference_count;
};

struct ConsoleRecord {
    std::string id;
    std::string root;
    std::vector<std::string> arguments;
    std::vector<ConsoleConfigPair> temporary_config;
    std::vector<ConsoleLine> lines;
    std::string state;
    std::optional<std::int32_t> exit_code;
    bool expected_exit = false;
    std::optional<std::string> error;
    std::optional<std::string> executable;
    std::optional<std::string> progress;
    std::optional<ConsoleRemoteResult> remote_result;
    bool truncated = false;
};

struct GitConsoleSnapshot {
    std::vector<ConsoleRecord> records;
    std::string search;
    std::vector<std::string> repository_roots;
};

}  // namespace ombly::git::wire

template <>
struct ombly::codec::Codec<ombly::git::wire::ConsoleConfigPair> {
    static DecodeStatus decode(const json::Value& in, ombly::git::wire::ConsoleConfigPair& out) {
        const json::Array* items = in.if_array();
        if (!items) return fail(invalid_type(in, "a tuple of size 2"));
        if (items->size() < 2) return fail(invalid_length(items->size(), "a tuple of size 2"));
        if (auto status = decode_string((*items)[0], out.key); !status) return status;
        if (auto status = decode_string((*items)[1], out.value); !status) return status;
        if (items->size() > 2) return fail(invalid_length(items->size(), "fewer elements in array"));
        return Ok{};
    }
    static json::Value encode(const ombly::git::wire::ConsoleConfigPair& in) {
        json::Array items;
        items.push_back(json::Value(in.key));
        items.push_back(json::Value(in.value));
        return json::Value(std::move(items));
    }
};

template <>
struct ombly::codec::Record<ombly::git::wire::ConsoleLine> {
    using T = ombly::git::wire::ConsoleLine;
    static constexpr std::string_view name = "Line";
    static constexpr auto fields = std::tuple{required("stream", &T::stream), required("text", &T::text)};
};

template <>
struct ombly::codec::Record<ombly::git::wire::ConsoleRemoteResult> {
    using T = ombly::git::wire::ConsoleRemoteResult;
    static constexpr std::string_view name = "RemoteResult";
    static constexpr auto fields = std::tuple{
        required("succeeded", &T::succeeded),
        required("referencesAvailable", &T::references_available),
        optional("updatedReferenceCount", &T::updated_reference_count).null_when_none(),
        optional("deletedReferenceCount", &T::deleted_reference_count).null_when_none(),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::ConsoleRecord> {
    using T = ombly::git::wire::ConsoleRecord;
    static constexpr std::string_view name = "Record";
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("root", &T::root),
        required("arguments", &T::arguments),
        defaulted("temporaryConfig", &T::temporary_config),
        defaulted("lines", &T::lines),
        required("state", &T::state),
        optional("exitCode", &T::exit_code),
        defaulted("expectedExit", &T::expected_exit),
        optional("error", &T::error),
        optional("executable", &T::executable),
        optional("progress", &T::progress),
        optional("remoteResult", &T::remote_result),
        defaulted("truncated", &T::truncated),
    };
};

template <>
struct ombly::codec::Record<ombly::git::wire::GitConsoleSnapshot> {
    using T = ombly::git::wire::GitConsoleSnapshot;
    static constexpr std::string_view name = "GitConsoleSnapshot";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("records", &T::records),
        defaulted("search", &T::search),
        defaulted("repositoryRoots", &T::repository_roots),
    };
};
