// Description lists: a paragraph whose second line starts with a colon and a blank becomes a
// dl element. A line followed by such a line is a term (dt); each line that starts with the
// colon opens a definition (dd), and other lines continue the definition before them:
//
//   Term
//   : Definition
//     that goes on
//
// The colon is seen only as inline text (an escaped colon or one inside a code span opens
// nothing); a colon line that ends up in no list stays as written. The list, its terms and
// its definitions carry source positions like every other block.
#pragma once

#include <string_view>

#include "markdown/syntax_extension.h"

namespace ombly::markdown {

// `source` is the text the parser reads; it outlives the extension.
SyntaxExtensionPtr new_description_lists(std::string_view source);

}  // namespace ombly::markdown
