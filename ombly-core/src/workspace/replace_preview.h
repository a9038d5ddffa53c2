// `workspace.replacePreview`: what replacing the query would change, without writing: the
// changed lines of every affected file and each file's whole new text.
#pragma once

#include <string>
#include <vector>

#include "json/value.h"
#include "protocol/core_error.h"
#include "runtime/request_context.h"
#include "workspace/requests.h"
#include "workspace/search_expression.h"

namespace ombly::files {

struct LineReplacement {
    std::uint64_t line = 0;
    std::string before;
    std::string after;
    std::uint64_t occurrence_count = 0;
};

struct FileReplacement {
    std::string path;
    std::vector<LineReplacement> matches;
    std::string replacement_text;
};

struct ReplacementPreview {
    std::vector<FileReplacement> files;
};

CoreResult<ReplacementPreview> handle_replace_preview(const RequestContext& context,
                                                      const workspace::ReplacementPreviewRequest& request);
// The line with every counted occurrence replaced, and the number replaced.
std::pair<std::string, std::uint64_t> replace_line(std::string_view line, const SearchExpression& expression,
                                                   std::string_view replacement, bool preserve_case);
json::Value encode_replacement_preview(const ReplacementPreview& preview);

}  // namespace ombly::files
