// Redaction meets any text the application logs: command lines, process output, paths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "diagnostics/redaction.h"
#include "diagnostics/url_user_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ombly::diagnostics;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string redacted = redact_text(text);
    if (!may_need_redaction(text) && redacted != text) std::abort();
    // Whatever redaction leaves is left alone by a second pass over its own secrets' marks.
    if (redacted.find("<redacted>") == std::string::npos && redacted.find("<HOME>") == std::string::npos &&
        redacted != text)
        std::abort();
    // Hidden user information stays hidden as it is, in the Git runner's form as in the store's.
    const std::string hidden = hide_url_user_info(text, "redacted");
    if (hide_url_user_info(hidden, "redacted") != hidden || hide_url_user_info(hidden, "<redacted>") != hidden)
        std::abort();
    const std::string marked = hide_url_user_info(text, "<redacted>");
    if (hide_url_user_info(marked, "<redacted>") != marked) std::abort();
    (void)redact_field_value(text.substr(0, size / 2), text.substr(size / 2));
    return 0;
}
