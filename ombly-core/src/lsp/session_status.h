// The status of a language-server session and of a Maven profile task, written as tokens.
#pragma once

#include <array>
#include <string_view>

#include "codec/codec.h"

namespace ombly {

enum class SessionStatus { Created, ProcessStarting, Initializing, Ready, Stopping, Stopped, Failed };

enum class TaskStatus { Idle, Running, PartiallySucceeded, Succeeded, Failed, TimedOut, Cancelled };

}  // namespace ombly

template <>
struct ombly::codec::Enum<ombly::SessionStatus> {
    static constexpr std::array<std::string_view, 7> tokens = {
        "created", "processStarting", "initializing", "ready", "stopping", "stopped", "failed"};
};

template <>
struct ombly::codec::Enum<ombly::TaskStatus> {
    static constexpr std::array<std::string_view, 7> tokens = {
        "idle", "running", "partiallySucceeded", "succeeded", "failed", "timedOut", "cancelled"};
};
