#pragma once

#include <cstdint>
#include <string>

namespace zanfo::native_view {

// The records the host hands the view as JSON arrays. Coordinates are view pixels of the flipped
// view (origin top left, y downwards). Texts are kept as given; drawing decides what they mean.

// One extra cursor. style is a CursorStyle value: 0 a bar, 1 a block, 2 an underline; any other
// value draws as a bar.
struct CursorData {
  double x = 0;
  double y = 0;
  std::int32_t style = 0;
  friend bool operator==(const CursorData&, const CursorData&) = default;
};

// One search match. line counts from 0 (it belongs to the frame line numbered line + 1); col and
// len are UTF-8 byte offsets into that line; current > 0 marks the current match.
struct FindHighlight {
  std::int32_t line = 0;
  std::int32_t col = 0;
  std::int32_t len = 0;
  std::int32_t current = 0;
  friend bool operator==(const FindHighlight&, const FindHighlight&) = default;
};

struct SelectionRegion {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  friend bool operator==(const SelectionRegion&, const SelectionRegion&) = default;
};

// A coloured span [s, e) of a line, in UTF-8 bytes. c is "#" and six hexadecimal digits; st is
// "normal", "italic", "bold", "heading-lg" or "heading-md".
struct RenderToken {
  std::uint64_t s = 0;
  std::uint64_t e = 0;
  std::string c;
  std::string st;
  friend bool operator==(const RenderToken&, const RenderToken&) = default;
};

// An overlay mark; type is "underline", "underline-wavy" or "background" (any other draws
// nothing).
struct DecorationOverlay {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  std::string color;
  std::string type;
  friend bool operator==(const DecorationOverlay&, const DecorationOverlay&) = default;
};

// The inline diagnostic of one line. Severities 1, 2 and 3 have dot colours of their own.
struct LineDiagnostic {
  std::string message;
  std::string color;
  std::int32_t severity = 0;
  friend bool operator==(const LineDiagnostic&, const LineDiagnostic&) = default;
};

}  // namespace zanfo::native_view
