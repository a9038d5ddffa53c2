#include "facilities/facility_arguments.h"

namespace ombly::desktop {

std::string facility_text_argument(const json::Value& given, std::string_view key) {
    const json::Value* value = given.is_object() ? given.find(key) : nullptr;
    return value && value->is_string() ? value->as_string() : std::string();
}

}  // namespace ombly::desktop
