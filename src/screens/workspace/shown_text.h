#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zanfo::workspace {

// How many characters of a value a card's texts hold: more than a row shows on the widest
// screen, and as many as a tip shows (see ui::setToolTip). A value of megabytes then costs a
// card no more than this.
inline constexpr std::size_t kShownCharacters = 4000;

// `text` itself when it holds at most `characters` characters, else as many of its first
// characters as fit in that count followed by "…". A character is a UTF-8 sequence (a byte that
// starts none counts as one); an escape of a JSON string (\n, \u00e9) counts the characters it
// is written with and is kept whole or left out whole. Reads no further into `text` than the
// prefix it keeps, and one character past it.
std::string shownPrefix(std::string_view text, std::size_t characters = kShownCharacters);

}  // namespace zanfo::workspace
