// A diagnostic that a language server published for a document, in the form the core hands
// to the interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "codec/codec.h"
#include "lsp/positions.h"

namespace ombly {

struct LspClientDiagnosticLocation {
    std::string uri;
    LspRangeResponse range;

    friend bool operator==(const LspClientDiagnosticLocation&, const LspClientDiagnosticLocation&) = default;
};

struct LspClientDiagnosticRelatedInformation {
    LspClientDiagnosticLocation location;
    std::string message;

    friend bool operator==(const LspClientDiagnosticRelatedInformation&,
                           const LspClientDiagnosticRelatedInformation&) = default;
};

struct LspClientDiagnostic {
    LspRangeResponse range;
    std::optional<std::int64_t> severity;
    std::string message;
    std::optional<std::string> source;
    std::optional<std::string> code;
    std::vector<std::int64_t> tags;
    std::vector<LspClientDiagnosticRelatedInformation> related_information;

    friend bool operator==(const LspClientDiagnostic&, const LspClientDiagnostic&) = default;
};

}  // namespace ombly

template <>
struct ombly::codec::Record<ombly::LspClientDiagnosticLocation> {
    using T = ombly::LspClientDiagnosticLocation;
    static constexpr std::string_view name = "LspClientDiagnosticLocation";
    static constexpr auto fields = std::tuple{
        required("uri", &T::uri),
        required("range", &T::range),
    };
};

template <>
struct ombly::codec::Record<ombly::LspClientDiagnosticRelatedInformation> {
    using T = ombly::LspClientDiagnosticRelatedInformation;
    static constexpr std::string_view name = "LspClientDiagnosticRelatedInformation";
    static constexpr auto fields = std::tuple{
        required("location", &T::location),
        required("message", &T::message),
    };
};

template <>
struct ombly::codec::Record<ombly::LspClientDiagnostic> {
    using T = ombly::LspClientDiagnostic;
    static constexpr std::string_view name = "LspClientDiagnostic";
    static constexpr auto fields = std::tuple{
        required("range", &T::range),
        optional("severity", &T::severity).null_when_none(),
        required("message", &T::message),
        optional("source", &T::source).null_when_none(),
        optional("code", &T::code).null_when_none(),
        required("tags", &T::tags),
        required("relatedInformation", &T::related_information),
    };
};
