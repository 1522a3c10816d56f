#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "editor/core/tokenizer/line_token.h"

namespace zanfo::editor::native {

// The style digit of a packed entry: italic 1, bold and bold-italic 2 (the native view has no
// bold italic), heading-lg 3, heading-md 4, normal 0.
int packedStyleNumber(FontStyle style);

// Appends the PackedTokens text of one line's tokens to out: per token "start,end,colour,style|"
// in list order, the colour without its one leading "#". The text sent starts at byte `from` of
// the line (a part of a long line; 0 for the whole line) and is `textLength` bytes long: columns
// are written counted from `from`, tokens are cut at the text's end and at its start, and a token
// with nothing left of it inside the text is left out, so no entry reaches past the text it
// colours. The line-background token (-1, -1) is written as it is; the native view reads it as an
// empty span. A colour is written up to its first "," or "|", so one malformed colour cannot shift
// the entries after it.
void appendPackedTokens(std::string& out, std::span<const LineToken> tokens,
                        std::int64_t textLength, std::int64_t from = 0);

// The same into a new text.
std::string packTokens(std::span<const LineToken> tokens, std::int64_t lineLength);

}  // namespace zanfo::editor::native
