// Inline spans between runs of one delimiter character: "~text~" is subscript and "~~text~~"
// strikethrough (one extension owns the tilde, so a single tilde never strikes through), and
// "^text^" is superscript. Subscript and superscript hold no white space ("x^2 + y^2" stays
// text); runs of other lengths, unmatched runs and runs of a different length than their
// opener stay text. Escaped delimiters and code spans are never looked at.
#pragma once

#include "markdown/syntax_extension.h"

namespace ombly::markdown {

SyntaxExtensionPtr new_tilde_spans();
SyntaxExtensionPtr new_superscript();

}  // namespace ombly::markdown
