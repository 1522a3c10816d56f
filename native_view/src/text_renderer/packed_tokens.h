#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "native_view/src/editor_view/records.h"
#include "native_view/src/text_renderer/colour.h"

namespace zanfo::native_view::text_renderer {

// Where the text sent with the tokens stands in its line: all of the line by default; for a long
// line, the part of it around what the view shows, which starts at byte `column` of the line and
// at its cell `cells_before`, of a line of `line_cells` cells.
struct PartPlace {
  std::uint64_t column = 0;
  std::uint64_t cells_before = 0;
  std::optional<std::uint64_t> line_cells;  // none: the text sent is the whole line
  friend bool operator==(const PartPlace&, const PartPlace&) = default;
};

// What one PackedTokens text holds: the spans of a line's text in entry order, an optional
// background for the whole line, and where the text stands in its line.
struct PackedLine {
  std::vector<RenderToken> tokens;
  std::optional<Rgb> background;
  PartPlace place;
};

// Reads a PackedTokens text: pieces separated by "|"; a piece "BG:" + colour of at least five
// bytes sets the background (the last one wins); a piece "P:" + column + "," + cells before +
// "," + line cells sets the place of a part (each read as a span's columns; the last one wins;
// one with fewer fields is dropped); every other piece is "start,end,colour[,style]" with the
// style all of the rest after the third ",". Entries without a colour field are dropped,
// unreadable columns are 0, styles other than the digits 1 to 4 are "normal". Never fails.
PackedLine parse_packed_tokens(std::string_view text);

}  // namespace zanfo::native_view::text_renderer
