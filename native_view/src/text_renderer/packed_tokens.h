#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "native_view/src/editor_view/records.h"
#include "native_view/src/text_renderer/colour.h"

namespace zanfo::native_view::text_renderer {

// What one PackedTokens text holds: the spans of a line in entry order and an optional background
// for the whole line.
struct PackedLine {
  std::vector<RenderToken> tokens;
  std::optional<Rgb> background;
};

// Reads a PackedTokens text: pieces separated by "|"; a piece "BG:" + colour of at least five
// bytes sets the background (the last one wins); every other piece is "start,end,colour[,style]"
// with the style all of the rest after the third ",". Entries without a colour field are dropped,
// unreadable columns are 0, styles other than the digits 1 to 4 are "normal". Never fails.
PackedLine parse_packed_tokens(std::string_view text);

}  // namespace zanfo::native_view::text_renderer
