// An editor action that a plugin registers: the plugin function that carries it out and the
// files it applies to.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"

namespace ombly {

// Absent lists are empty; unknown keys are refused.
struct Selector {
    std::vector<std::string> file_extensions;
    std::vector<std::string> file_names;

    friend bool operator==(const Selector&, const Selector&) = default;
};

struct Registration {
    std::string id;
    std::string function;
    Selector selector;

    friend bool operator==(const Registration&, const Registration&) = default;
};

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::Selector> {
    using T = ombly::Selector;
    static constexpr std::string_view name = "Selector";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        defaulted("fileExtensions", &T::file_extensions),
        defaulted("fileNames", &T::file_names),
    };
};

template <>
struct ombly::codec::Record<ombly::Registration> {
    using T = ombly::Registration;
    static constexpr std::string_view name = "Registration";
    static constexpr bool strict = true;
    static constexpr auto fields = std::tuple{
        required("id", &T::id),
        required("function", &T::function),
        required("selector", &T::selector),
    };
};
