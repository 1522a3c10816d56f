#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/core/diff/line_range.h"
#include "editor/core/folding/hidden_lines.h"
#include "editor/core/viewport/editor_viewport.h"
#include "editor/core/viewport/line_height.h"
#include "editor/core/viewport/scroll.h"

namespace zanfo::editor {

// Lines rendered above and below the visible area, so that a small scroll shows lines at once.
inline constexpr std::int64_t kViewportOverscanLines = 10;

// The editor's geometry: the view's size, the line count, the lines hidden by folding, one line
// geometry and one scroll position over it. Its owner sets the base line height before the first
// query. Folded lines take no row: the line geometry holds one row per shown line, so scrolling
// ends with the last shown line, and the row positions the owner scrolls to count only shown
// lines (revealLine takes a line and finds its row). getVisibleRange answers the rows in view as
// a range of lines, which they are only without folds; a folded view lists the lines it shows
// from the rows itself. It is the viewport the editor core's commands scroll and take the page
// size from.
class ViewportManager : public EditorViewport {
 public:
  // 800 × 600 pixels and one line; the cache has no base height and no lines yet, and the scroll
  // controller's visible area stays 0 × 0 until the first update.
  ViewportManager();
  // The scroll controller refers to this object's own cache.
  ViewportManager(const ViewportManager&) = delete;
  ViewportManager& operator=(const ViewportManager&) = delete;

  void update(double widthPx, double heightPx);
  void setTotalLines(std::int64_t count);
  void setHiddenLines(HiddenLines lines);

  // The lines to render, with kViewportOverscanLines more on each side, endLine excluded.
  LineRange getVisibleRange() const;
  // The row of a line: the lines above it less the hidden ones.
  std::int64_t rowOf(std::int64_t line) const;
  // The lines of the visible range that are not hidden, ascending.
  std::vector<std::int64_t> getVisibleLineNumbers() const;
  void revealLine(std::int64_t line, std::string_view position) override;
  void ensureLineVisible(std::int64_t line);
  // The page size of the cursor moves: one line less than fits, at least 1.
  std::int64_t getLinesPerPage() const override;

  double widthPx() const { return _widthPx; }
  double heightPx() const { return _heightPx; }
  std::int64_t totalLines() const { return _totalLines; }
  const HiddenLines& hiddenLines() const { return _hiddenLines; }

  LineHeightCache lineHeightCache;
  ScrollController scroll;

 private:
  double _widthPx = 800;
  double _heightPx = 600;
  std::int64_t _totalLines = 1;
  // Gives the line geometry one row per shown line.
  void updateRows();

  HiddenLines _hiddenLines;
};

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initCoreViewportViewportManager();

}  // namespace zanfo::editor
