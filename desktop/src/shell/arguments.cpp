#include "shell/arguments.h"

namespace ombly::desktop {

Result<DecodedArgs, std::string> decode_arguments(const UiCommand& definition, const gui::Invocation& invocation) {
    DecodedArgs out;
    if (definition.decode == nullptr) return out;
    auto record = definition.decode(definition.name, invocation);
    if (!record) return fail(std::move(record).error());
    out.record = std::move(*record);
    return out;
}

}  // namespace ombly::desktop
