#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/folding/line_fold_state.h"
#include "editor/core/tokenizer/line_token.h"
#include "editor/view_model/decorations.h"
#include "editor/view_model/gutter.h"

namespace zanfo::editor {

// One line as the renderer draws it.
struct RenderedLine {
  // Counted from 0.
  std::int64_t lineNumber = 0;
  // The line's text without its line break.
  std::string content;
  // Spans only: line-background tokens are taken out into lineBg.
  std::vector<LineToken> tokens = {};
  std::vector<LineDecoration> decorations = {};
  LineFoldState foldState = LineFoldState::none;
  std::vector<GutterItem> gutterItems = {};
  // The background of the whole line ("#rrggbb"), or "" for none.
  std::string lineBg = {};

  bool operator==(const RenderedLine&) const = default;
};

// One rendered line, shared: a line that did not change is handed out as the same record.
using RenderedLineRecord = std::shared_ptr<const RenderedLine>;

}  // namespace zanfo::editor
