// TeX math in inline text, kept as written for a math renderer in the view: "$...$" and
// "$`...`$" (a code span between dollar signs) are inline math, "\(...\)" too, and "$$...$$"
// is display math. The TeX is written as escaped text in a span whose class says which kind
// it is ("math math-inline" or "math math-display").
//
// An inline "$" opens only before a non-blank character and closes at the next unescaped "$"
// when that one follows a non-blank character and no digit follows it ("$5 and $6" stays
// text). Escaped delimiters and code spans are never looked at. Each search for a closer
// remembers where it failed in its paragraph, so no paragraph is searched more than once from
// any position.
#pragma once

#include "markdown/syntax_extension.h"

namespace ombly::markdown {

SyntaxExtensionPtr new_math_spans();

// Attaches `math` to `parser`.
void attach_math_spans(cmark_parser* parser, cmark_syntax_extension* math);

// Tells `parser` that "\(" and "\)" are no escapes, which leaves them to the math extension (it
// restores them as escapes where they open no math). The library's table rows reset this, so
// it is called again once all blocks are read, before inline text is parsed.
void leave_parentheses_to_math(cmark_parser* parser);

}  // namespace ombly::markdown
