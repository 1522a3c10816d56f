/*
 * Splits a packed text at "|" and sorts the pieces by prefix into a background, a place or a
 * token. One cutting helper serves both the pieces and the comma-separated fields within them,
 * consuming its input from the left, so fields must be cut in the order they are written. A piece
 * that cannot be used leaves the results gathered so far unchanged.
 */
#include "native_view/src/text_renderer/packed_tokens.h"

#include <string>

#include "native_view/src/text_renderer/number_fields.h"

namespace zanfo::native_view::text_renderer {
namespace {

constexpr std::string_view kBackgroundPrefix = "BG:";
constexpr std::string_view kPartPrefix = "P:";

// Cuts the text at the separator: answers the piece before it and leaves the rest in text. A
// text without the separator is answered whole and text becomes empty.
std::string_view cut(std::string_view& text, char separator, bool& found) {
  const auto at = text.find(separator);
  found = at != std::string_view::npos;
  const std::string_view piece = text.substr(0, at);
  // An empty rest is ambiguous: "a" and "a," both leave one, and only found tells them apart.
  text = found ? text.substr(at + 1) : std::string_view{};
  return piece;
}

std::string style_name(std::string_view field) {
  if (field == "1") return "italic";
  if (field == "2") return "bold";
  if (field == "3") return "heading-lg";
  if (field == "4") return "heading-md";
  return "normal";
}

std::optional<RenderToken> read_token_entry(std::string_view entry) {
  bool found = false;
  const auto start = cut(entry, ',', found);
  if (!found) return std::nullopt;
  const auto end = cut(entry, ',', found);
  if (!found) return std::nullopt;
  const auto colour = cut(entry, ',', found);
  // Without a third comma the colour is the whole rest: "0,5,ff0000" is normal, "0,5,ff0000,2"
  // bold, and "0,5" was already dropped above.
  const std::string_view style = found ? entry : std::string_view{};

  RenderToken token;
  token.s = read_column(start);
  token.e = read_column(end);
  token.c.reserve(colour.size() + 1);
  // parse_color drops every leading "#", so a colour that already has one still reads the same.
  token.c.push_back('#');
  token.c.append(colour);
  token.st = style_name(style);
  return token;
}

}  // namespace

PackedLine parse_packed_tokens(std::string_view text) {
  PackedLine line;
  while (!text.empty()) {
    bool found = false;
    const auto piece = cut(text, '|', found);
    if (piece.empty()) continue;
    // A shorter piece such as "BG:f" falls through to the token reader, which drops it for lack of
    // commas.
    if (piece.size() >= 5 && piece.starts_with(kBackgroundPrefix)) {
      line.background = parse_color(piece.substr(kBackgroundPrefix.size()));
      continue;
    }
    if (piece.starts_with(kPartPrefix)) {
      std::string_view fields = piece.substr(kPartPrefix.size());
      const auto column = cut(fields, ',', found);
      if (!found) continue;
      const auto cells_before = cut(fields, ',', found);
      // The rest after the second comma is read whole, so line_cells is set even when unreadable,
      // then as 0.
      if (found) line.place = {read_column(column), read_column(cells_before), read_column(fields)};
      continue;
    }
    // Entry order must be kept, as line_formats lets the last token covering a character win.
    if (auto token = read_token_entry(piece)) line.tokens.push_back(std::move(*token));
  }
  return line;
}

}  // namespace zanfo::native_view::text_renderer
