#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zanfo::editor {

// How a span's text is drawn. The keyword tokenizer gives Normal and Italic only; the markdown
// tokenizer adds Bold and the two heading sizes; BoldItalic is accepted by the view but produced
// by no tokenizer.
enum class FontStyle { Normal, Italic, Bold, BoldItalic, HeadingLg, HeadingMd };

// "normal", "italic", "bold", "bold-italic", "heading-lg" or "heading-md".
std::string_view fontStyleName(FontStyle style);

// One coloured span of one line: the bytes [startColumn, endColumn) of the line's UTF-8 text.
// A token whose startColumn and endColumn are both -1 is no span but the background colour of
// the whole line.
struct LineToken {
  std::int64_t startColumn = 0;
  std::int64_t endColumn = 0;
  // "#rrggbb".
  std::string color;
  FontStyle fontStyle = FontStyle::Normal;

  bool isLineBackground() const { return startColumn == -1; }
  bool operator==(const LineToken&) const = default;
};

}  // namespace zanfo::editor
