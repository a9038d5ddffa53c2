#include "java/launch_responses.h"

#include <array>
#include <tuple>

#include "codec/codec.h"

namespace ombly::codec {

template <>
struct Record<JavaSelectionResponse> {
    using T = JavaSelectionResponse;
    static constexpr std::string_view name = "JavaSelectionResponse";
    static constexpr auto fields = std::tuple{
        optional("id", &T::id).null_when_none(),
        optional("warning", &T::warning).null_when_none(),
    };
};

template <>
struct Record<launch_plan::Direct> {
    using T = launch_plan::Direct;
    static constexpr std::string_view name = "JavaLaunchCommandPlan::Direct";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{};
};

template <>
struct Record<launch_plan::Argfile> {
    using T = launch_plan::Argfile;
    static constexpr std::string_view name = "JavaLaunchCommandPlan::Argfile";
    static constexpr bool variant = true;
    static constexpr auto fields = std::tuple{
        required("arguments", &T::arguments),
        required("argfileContents", &T::argfile_contents),
    };
};

template <>
struct TaggedUnion<JavaLaunchCommandPlan> {
    static constexpr std::string_view name = "JavaLaunchCommandPlan";
    static constexpr std::string_view tag = "kind";
    static constexpr std::array<std::string_view, 2> tokens = {"direct", "argfile"};
};

}  // namespace ombly::codec

namespace ombly {

json::Value encode_java_selection(JavaSelectionResponse selection) { return codec::encode(selection); }

json::Value encode_java_launch_command_plan(JavaLaunchCommandPlan plan) { return codec::encode(plan); }

}  // namespace ombly
