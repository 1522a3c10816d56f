#pragma once

#include <QFont>
#include <string_view>

namespace zanfo::native_view {

// The fonts and metrics of one editor. All sizes are pixels of the view.
//
// The regular font is always monospaced when any monospaced family is installed: the requested
// family when it is installed and monospaced, else "Menlo", "Monaco", the system's fixed-width
// font, then any fixed-pitch family. A missing family never ends the process; with no
// monospaced family at all the system's fixed-width font is used as it is.
struct FontSet {
  FontSet(std::string_view family, double size);

  QFont regular;
  QFont bold;
  QFont italic;
  QFont heading_lg;       // bold, at size x 1.4 rounded
  QFont heading_md;       // bold, at size x 1.15 rounded
  double char_width = 0;  // advance of "M": the width of every column of the grid
  double ascent = 0;
  double descent = 0;
  double leading = 0;
  double line_height = 0;  // ceil(ascent + descent + leading)
};

namespace text_renderer {

// The typographic width of a UTF-8 text set in font; 0 for the empty text.
double measure_text(const QFont& font, std::string_view text);

}  // namespace text_renderer
}  // namespace zanfo::native_view
