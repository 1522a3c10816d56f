#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text as a person reads it, for telling what a name means however it was typed or copied:
// compatibility forms folded (NFKC: a full-width "ｐ" is "p", "＝" is "=", "ﬁ" is "fi"), what
// draws nothing removed (Unicode's default-ignorable code points, such as U+200B), and so are
// controls and separators (blanks among them); combining marks dropped; "İ" and "ı" read as "i";
// case folded by Unicode's rule, the same in every locale. A malformed byte (base/utf8.h) stays
// as it is: it reads as no letter. utf8proc does the work behind this plain interface; ASCII
// takes no call to it. Linear in the text.

namespace zanfo {

std::string textAsRead(std::string_view text);

// Where the first character of `text` that reads as `ascii` alone stands ("=" and "＝" for '='),
// or npos.
std::size_t firstCharacterReadAs(std::string_view text, char ascii);

// Whether a character shows a glyph of its own, so that words can quote it: not a control, a
// separator, a combining mark, a default-ignorable or an unassigned code point.
bool showsAGlyph(char32_t codePoint);

}  // namespace zanfo
