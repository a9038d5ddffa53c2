// Decoding of a UI command's arguments for its table row: the row's arguments record when it
// names one (see shell/argument_codec.h), else the kinds of its row, with the framework's
// argument error texts.
#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>

#include "base/result.h"
#include "platform/gui/invocation.h"
#include "shell/argument_codec.h"
#include "shell/command_table.h"

namespace ombly::desktop {

struct DecodedArgs {
    // The decoded record of a row that names one; the rest is then empty.
    std::any record;
    // For a row of kinds: every present argument, checked against its kind (optional ones
    // given as null are absent), and its channels.
    json::Object values;
    std::map<std::string, gui::Channel, std::less<>> channels;
};

// Decodes in table order; the first failing argument gives the whole error text.
Result<DecodedArgs, std::string> decode_arguments(const UiCommand& definition, const gui::Invocation& invocation);

}  // namespace ombly::desktop
