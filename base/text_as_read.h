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

// What a character looks like where it stands, so that words that name it can say so.
enum class CharacterLook {
  // Nothing at all: a control other than the tab, a line or paragraph separator, and every
  // default-ignorable code point (a zero-width space, a soft hyphen, a variation selector).
  kNothing,
  // A blank, as a space does: the space and the tab, and Unicode's other space separators
  // (U+00A0, U+3000), but for the Ogham space mark, which is drawn as a stroke.
  kBlank,
  // A combining mark: drawn with the character before it, not on its own.
  kCombining,
  // A glyph of its own, so that words can quote it; also a format character that is not
  // default-ignorable (U+0600), and a code point that is unassigned or for private use, which a
  // font draws as its own sign or as a box.
  kGlyph,
};
CharacterLook characterLook(char32_t codePoint);

}  // namespace zanfo
