#include "markdown/registered_records.h"

#include "markdown/render.h"

namespace ombly::markdown {
namespace {

using codec::registered_record;

// One line per record whose table is in a header.
constexpr codec::RegisteredRecord kRecords[] = {
    registered_record<MarkdownRenderRequest>(),
};

}  // namespace

codec::RecordFamily registered_records() { return {"markdown", kRecords, {}, {}}; }

}  // namespace ombly::markdown
