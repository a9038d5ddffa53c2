// Decoding of a UI command's arguments by the kinds of its table row, with the framework's
// argument error texts.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/result.h"
#include "platform/gui/invocation.h"
#include "shell/command_table.h"

namespace ombly::desktop {

struct DecodedArgs {
    // Every present argument, checked against its kind; optional ones given as null are absent.
    json::Object values;
    std::map<std::string, gui::Channel, std::less<>> channels;

    const json::Value* find(std::string_view key) const { return values.find(key); }
    std::string string(std::string_view key) const;
    std::optional<std::string> optional_string(std::string_view key) const;
    bool boolean(std::string_view key) const;
};

// Decodes in table order; the first failing argument gives the whole error text.
Result<DecodedArgs, std::string> decode_arguments(const UiCommand& definition, const gui::Invocation& invocation);

// "invalid args `key` for command `name`: message"
std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view message);

}  // namespace ombly::desktop
