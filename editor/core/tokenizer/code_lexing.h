#pragma once

#include <cstdint>
#include <string_view>

#include "editor/core/tokenizer/character_sets.h"
#include "editor/core/tokenizer/language_tables.h"

namespace zanfo::editor {

// The pieces of a line of code that every code tokenizer reads the same way: where a run of
// bytes, a number or a run of other bytes ends, and what kind a word is. Columns are byte
// offsets into the line.
namespace code_lexing {

// The first column at or after `from` whose byte is not in the set, or the line's length.
std::int64_t runEnd(std::string_view line, std::int64_t from, const ByteSet& set);

// Where the number that starts at `pos` ends: "0x" and "0b" (and with `octal` "0o") prefixes
// take their digits and "_"; any other number takes digits, ".", "e", "E" and "_", so no sign
// follows an exponent letter.
std::int64_t numberEnd(std::string_view line, std::int64_t pos, bool octal);

// Where a run of bytes that are no identifier character, operator character, punctuation or
// quote, starting at `pos`, ends: spaces, tabs, backslashes and non-ASCII bytes.
std::int64_t otherRunEnd(std::string_view line, std::int64_t pos);

enum class WordKind { trueFalse, selfKeyword, keyword, functionName, typeName, variable };

// The kind of the word [start, end) of the line: a keyword of the list (true, false, True and
// False, and self, Self, this and super, apart); else a function name when "(" follows after
// blanks; a type name when it starts with a capital and is longer than one byte, or when ":" or
// "<" stands before it after blanks; else a variable.
WordKind keywordKind(std::string_view word);
WordKind wordKind(std::string_view line, std::int64_t start, std::int64_t end,
                  const KeywordList& keywords);
// The same for a word that is known to be no keyword.
WordKind plainWordKind(std::string_view line, std::int64_t start, std::int64_t end);

}  // namespace code_lexing

}  // namespace zanfo::editor
