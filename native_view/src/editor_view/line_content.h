#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text_cells.h"
#include "native_view/src/editor_view/records.h"
#include "native_view/src/text_renderer/colour.h"
#include "native_view/src/text_renderer/packed_tokens.h"

namespace zanfo::native_view {

// A line as the host sent it. Shared, never changed: the cache and the frame lines refer to the
// same content, and a line sent again replaces the cache's reference while frame lines keep
// showing the content they were built from.
struct LineContent {
  std::optional<Rgb> background;  // from a "BG:" entry of the line's packed tokens
  std::string text;
  std::vector<RenderToken> tokens;
  // Where the text stands in its line: the whole line, or of a long one the part around what the
  // view showed when the host sent it (from a "P:" entry). Only the text sent is drawn: the rest
  // of the line waits for the host to send it with its colours.
  text_renderer::PartPlace place;
  // Where the characters of the text stand in cells, so that a part of a long line is found at
  // once.
  CellIndex cells;
  // Every token starts at or after the end of the one before (the host sends them so): the
  // tokens over a part of the line are then found by halving instead of a walk over all.
  bool tokens_in_order = true;

  // The range [first, end) of the tokens that may colour bytes from `from` up to `to`: when the
  // tokens are in order, those that meet that span; otherwise all of them.
  std::pair<std::size_t, std::size_t> tokens_meeting(std::size_t from, std::size_t to) const;
  // The cells of the whole line, of which the text may be a part.
  std::int64_t line_cells() const {
    return place.line_cells ? static_cast<std::int64_t>(*place.line_cells) : cells.cellCount();
  }
};
using CachedLine = std::shared_ptr<const LineContent>;

// A line's content, with its cell index and token order worked out once, here. Given the content
// the line had before (the host sends a line again after each edit of it), the cell index is
// kept up to date around where the texts differ instead of made anew.
CachedLine make_line_content(std::string text, text_renderer::PackedLine packed,
                             const LineContent* before = nullptr);

}  // namespace zanfo::native_view
