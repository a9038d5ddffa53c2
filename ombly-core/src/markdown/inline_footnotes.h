// Inline footnotes: "text^[the note]" puts a numbered footnote reference where the note stands
// and the note, rendered as inline Markdown, into the document's footnote section (after the
// footnotes that have definitions, numbered on from them, or in a section of their own).
// Brackets inside the note pair up; an escaped bracket does not count, and a "^[" without its
// closing bracket stays text. Notes hold no further inline footnotes.
#pragma once

#include "markdown/syntax_extension.h"

namespace ombly::markdown {

// Attach after the superscript extension, which owns the caret's delimiter runs.
SyntaxExtensionPtr new_inline_footnotes();

}  // namespace ombly::markdown
