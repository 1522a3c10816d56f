/*
 * Builds the shared content of a line and finds which of its tokens can colour a span of bytes.
 * make_line_content works out the cell index and checks the token order once; tokens_meeting then
 * relies on that order flag to choose between two binary searches and the full token range.
 */
#include "native_view/src/editor_view/line_content.h"

#include <algorithm>

namespace zanfo::native_view {

std::pair<std::size_t, std::size_t> LineContent::tokens_meeting(std::size_t from,
                                                                std::size_t to) const {
  if (!tokens_in_order) return {0, tokens.size()};
  // In order, both the starts and the ends rise: the first token that ends after `from`, up to
  // the first that starts at or after `to`.
  const auto first =
      std::upper_bound(tokens.begin(), tokens.end(), from,
                       [](std::size_t at, const RenderToken& t) { return at < t.e; });
  const auto end = std::lower_bound(first, tokens.end(), to,
                                    [](const RenderToken& t, std::size_t at) { return t.s < at; });
  // With tokens [0, 4), [4, 9) and [12, 15), asking for 4 to 12 answers {1, 2}: only the middle
  // token.
  return {static_cast<std::size_t>(first - tokens.begin()),
          static_cast<std::size_t>(end - tokens.begin())};
}

CachedLine make_line_content(std::string text, text_renderer::PackedLine packed,
                             const LineContent* before) {
  auto content = std::make_shared<LineContent>();
  content->background = packed.background;
  content->place = packed.place;
  if (before == nullptr) {
    content->cells = CellIndex(text);
  } else if (const auto difference = differenceBetween(before->text, text)) {
    content->cells = CellIndex(text, before->cells, *difference);
  } else {
    content->cells = before->cells;
  }
  // Moved only now, because the comparison and the cell index above still read text.
  content->text = std::move(text);
  content->tokens = std::move(packed.tokens);
  const std::vector<RenderToken>& t = content->tokens;
  for (std::size_t i = 0; i < t.size() && content->tokens_in_order; ++i) {
    // Touching tokens such as [0, 4) and [4, 6) keep the flag; an overlap or an inverted token
    // clears it and ends the loop.
    content->tokens_in_order = t[i].s <= t[i].e && (i == 0 || t[i - 1].e <= t[i].s);
  }
  return content;
}

}  // namespace zanfo::native_view
