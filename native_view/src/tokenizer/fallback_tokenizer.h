#pragma once

#include <string_view>
#include <vector>

#include "native_view/src/editor_view/records.h"

namespace zanfo::native_view::tokenizer {

// Colours a line that arrived without tokens: one pass over its bytes, no state between lines and
// no notion of language. Strings, comments, numbers, keywords, calls, capitalised and other
// identifiers and operator runs get fixed colours of a dark palette. The tokens cover the line
// without gaps (every byte belongs to exactly one token); offsets are bytes. Never fails.
std::vector<RenderToken> tokenize_line(std::string_view text);

}  // namespace zanfo::native_view::tokenizer
