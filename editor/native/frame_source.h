#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/folding/hidden_lines.h"
#include "editor/native/ffi_bridge.h"
#include "editor/view_model/rendered_line.h"

namespace zanfo::editor::native {

struct FramePosition {
  std::int64_t line = 0;
  std::int64_t column = 0;  // in bytes
};

struct FrameSelection {
  FramePosition start;  // not after end
  FramePosition end;
};

// What a frame reads of the editor, filled by the editor component from its view model. Lines
// and columns count from 0, columns in bytes; lengths are view pixels.
class FrameSource {
 public:
  virtual ~FrameSource() = default;

  virtual double scrollTop() = 0;
  // How far the lines are scrolled sideways.
  virtual double scrollLeft() = 0;
  // The height of one line: the one the view model scrolls and hit-tests with.
  virtual double lineHeight() = 0;
  virtual double gutterWidth() = 0;
  virtual double charWidth() = 0;
  virtual void setCharWidth(double width) = 0;
  virtual std::int64_t lineCount() = 0;
  virtual std::int64_t lineLength(std::int64_t line) = 0;
  // The cells a column of a line takes on screen: those of the characters before it
  // (base/text_cells.h).
  virtual std::int64_t cellOf(std::int64_t line, std::int64_t column) = 0;
  // The lines folding takes off the screen: they have no row, and every other line stands on the
  // row that counts the shown lines above it.
  virtual const HiddenLines& hiddenLines() = 0;

  // The visible lines in ascending order, folded ones left out; a frame uses their number,
  // text, tokens and background. A line handed out as the same record as before is unchanged.
  virtual std::vector<RenderedLineRecord> visibleLines() = 0;
  // How many cursors there are in all.
  virtual std::size_t cursorCount() = 0;
  // The first cursor, the one ghost text stands at.
  virtual FramePosition firstCursor() = 0;
  // The cursors on lines firstLine to lastLine, in list order: a frame draws no others, so an
  // editor with many cursors answers what the lines in view need.
  virtual std::vector<FramePosition> cursorsOnLines(std::int64_t firstLine,
                                                    std::int64_t lastLine) = 0;
  virtual bool cursorVisible() = 0;
  virtual CursorStyle cursorStyle() = 0;
  // The selections that reach into lines firstLine to lastLine, in list order; an empty one for
  // a cursor whose anchor stands on its position.
  virtual std::vector<FrameSelection> selectionsOnLines(std::int64_t firstLine,
                                                        std::int64_t lastLine) = 0;
  virtual std::optional<std::string> ghostText() = 0;
  // Decorations kept on the view across frames, sent after every frame's begin; none when the
  // view keeps none.
  virtual std::optional<std::string_view> persistentDecorations() = 0;

  // Makes listener the source's one change listener; answers the function that removes it.
  virtual std::function<void()> onChange(std::function<void()> listener) = 0;
};

}  // namespace zanfo::editor::native
