/*
 * Turns a font style into its fixed lower-case name; a value outside the enumeration falls through
 * the switch and gets the name of Normal.
 */
#include "editor/core/tokenizer/line_token.h"

namespace zanfo::editor {

std::string_view fontStyleName(FontStyle style) {
  switch (style) {
    case FontStyle::Normal:
      return "normal";
    case FontStyle::Italic:
      return "italic";
    case FontStyle::Bold:
      return "bold";
    case FontStyle::BoldItalic:
      return "bold-italic";
    case FontStyle::HeadingLg:
      return "heading-lg";
    case FontStyle::HeadingMd:
      return "heading-md";
  }
  return "normal";
}

}  // namespace zanfo::editor
