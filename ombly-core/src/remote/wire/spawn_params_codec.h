// Codec table of the parameters of "process.spawn".
#pragma once

#include <array>
#include <string_view>
#include <tuple>

#include "codec/codec.h"
#include "remote/wire/launch_encodings.h"

namespace ombly::codec {

template <>
struct Enum<remote::SpawnEnvironment> {
    static constexpr std::array<std::string_view, 2> tokens = {"server", "login"};
};

template <>
struct Record<remote::SpawnParams> {
    using T = remote::SpawnParams;
    static constexpr std::string_view name = "SpawnParams";
    static constexpr auto fields = std::tuple{
        required("processId", &T::process_id),
        required("argv", &T::argv),
        optional("cwd", &T::cwd).null_when_none(),
        required("environment", &T::environment),
        required("env", &T::env),
        required("pipeStdin", &T::pipe_stdin),
    };
};

}  // namespace ombly::codec
