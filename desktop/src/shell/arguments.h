// Decoding of a UI command's arguments by the record its table row names (see
// shell/argument_codec.h), with the framework's argument error texts.
#pragma once

#include <any>
#include <string>

#include "base/result.h"
#include "platform/gui/invocation.h"
#include "shell/argument_codec.h"
#include "shell/command_table.h"

namespace ombly::desktop {

struct DecodedArgs {
    // The decoded record; empty for a command without arguments.
    std::any record;
};

// Decodes in the record's order; the first failing argument gives the whole error text.
Result<DecodedArgs, std::string> decode_arguments(const UiCommand& definition, const gui::Invocation& invocation);

}  // namespace ombly::desktop
