#pragma once

#include <cstdint>
#include <string_view>

namespace zanfo::editor {

// What the editor core asks of the viewport that shows its document: scrolling a line into view
// and the number of lines one page holds. The view model's viewport implements it; tests give a
// recording stand-in. Lines count from 0.
class EditorViewport {
 public:
  virtual ~EditorViewport() = default;

  // Scrolls so that the line's top meets the viewport's top ("top"), the line stands in the
  // middle ("center") or its bottom meets the viewport's bottom ("bottom"), then holds the scroll
  // position to its range; any other text only holds it.
  virtual void revealLine(std::int64_t line, std::string_view position) = 0;
  // At least 1.
  virtual std::int64_t getLinesPerPage() const = 0;
};

}  // namespace zanfo::editor
