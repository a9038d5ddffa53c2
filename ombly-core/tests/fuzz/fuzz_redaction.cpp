// Redaction meets any text the application logs: command lines, process output, paths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "diagnostics/redaction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ombly::diagnostics;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string redacted = redact_text(text);
    if (!may_need_redaction(text) && redacted != text) std::abort();
    // Whatever redaction leaves is left alone by a second pass over its own secrets' marks.
    if (redacted.find("<redacted>") == std::string::npos && redacted.find("<HOME>") == std::string::npos &&
        redacted != text)
        std::abort();
    (void)redact_field_value(text.substr(0, size / 2), text.substr(size / 2));
    return 0;
}
