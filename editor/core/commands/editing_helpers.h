#pragma once

#include <cstdint>
#include <string_view>

#include "editor/core/cursor/cursor_state.h"
#include "editor/core/cursor/selection.h"

// The small tests and conversions that the editing commands share. Characters here are single
// bytes of the UTF-8 text: a text matches a table entry only when it is exactly that one byte.
// All of them are pure and bounds-checked: a position outside the text holds no byte.
namespace zanfo::editor::editing {

// The bracket and quote pairs, in the order they are tested: "()", "{}", "[]", and the double
// quote, the apostrophe and the backquote, each its own partner.
//
// The closing partner of an opening character; the empty text for anything else.
std::string_view getClosingPair(std::string_view ch);
// ")", "}" or "]".
bool isClosingBracket(std::string_view ch);
// The double quote, the apostrophe or the backquote.
bool isQuote(std::string_view ch);
// Whether the two form one pair, the opening character first.
bool isMatchingPair(std::string_view open, std::string_view close);
// Whether the first byte is an ASCII letter, digit or "_"; false for the empty text.
bool isWordChar(std::string_view ch);

// The byte at `index` (0 to 255), or -1 when `index` lies outside the text.
int byteAt(std::string_view text, std::int64_t index);

// The line's leading run of spaces and tabs, a view into `line`.
std::string_view getIndentation(std::string_view line);

// Whether a typed opening character at `column` of the line gets its partner inserted after it:
// not when a word byte follows or precedes the position, nor after a backslash.
bool shouldAutoClose(std::string_view lineText, std::int64_t column);

// The cursor's selection in text order; only for a cursor with an anchor, which comes first.
SelectionRange toSelectionRange(const TextPosition& anchor, const CursorState& cursor);

// A copy that shares nothing with the live cursor, for an undo record.
CursorState cloneCursor(const CursorState& cursor);

// For a stable sort that visits the cursors from the last position in the document to the
// first: below 0 puts `a` first, above 0 puts `b` first, 0 keeps their order.
std::int64_t compareCursors(const CursorState& a, const CursorState& b);

}  // namespace zanfo::editor::editing
