#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/core/folding/line_fold_state.h"
#include "editor/core/tokenizer/line_token.h"
#include "editor/view_model/decorations.h"
#include "editor/view_model/gutter.h"

namespace zanfo::editor {

// The bytes [start, end) of a line, between clusters of its text, and where they stand on
// screen: after cellsBefore cells of a line of lineCells cells.
struct LinePart {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::int64_t cellsBefore = 0;
  std::int64_t lineCells = 0;

  bool operator==(const LinePart&) const = default;
};

// One line as the renderer draws it.
struct RenderedLine {
  // Counted from 0.
  std::int64_t lineNumber = 0;
  // The line's text without its line break; of a line with a part, the part's bytes alone.
  std::string content;
  // Spans only: line-background tokens are taken out into lineBg.
  std::vector<LineToken> tokens = {};
  std::vector<LineDecoration> decorations = {};
  LineFoldState foldState = LineFoldState::none;
  std::vector<GutterItem> gutterItems = {};
  // The background of the whole line ("#rrggbb"), or "" for none.
  std::string lineBg = {};
  // The part of the line that content holds, the tokens colour and the view draws; none for
  // the whole line. A long line's record carries the stretch around what the view shows
  // (line_parts.h), so that a key on a line of megabytes colours, sends and draws that stretch,
  // not the line. The tokens, in columns of the whole line, are those that meet it, whole.
  std::optional<LinePart> part = std::nullopt;

  bool operator==(const RenderedLine&) const = default;
};

// One rendered line, shared: a line that did not change is handed out as the same record.
using RenderedLineRecord = std::shared_ptr<const RenderedLine>;

}  // namespace zanfo::editor
