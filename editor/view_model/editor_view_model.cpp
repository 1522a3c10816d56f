#include "editor/view_model/editor_view_model.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "editor/core/commands/editor_commands.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/view_model/direct_path_state.h"
#include "editor/view_model/no_op_syntax_engine.h"
#include "editor/view_model/theme.h"

namespace zanfo::editor {

namespace {

std::int64_t systemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

EditorViewModel::EditorViewModel(EditorDocument& document, const std::optional<EditorTheme>& theme,
                                 std::shared_ptr<SyntaxEngine> engine,
                                 EditorViewModelServices services)
    : document(document),
      _core(document, viewport, services.clock),
      cursorManager(_core.cursorManager),
      undoManager(_core.undoManager),
      syntaxEngine(engine ? std::move(engine) : noOpSyntaxEngine()),
      tokenCache(*syntaxEngine),
      _cursorBlink(std::move(services.timers)),
      _theme(theme ? *theme : darkTheme()),
      _clock(std::move(services.clock)),
      _fastHistory(services.fastUndoLimits) {
  registerEditorCommands(commandRegistry);
  viewport.setTotalLines(document.buffer.getLineCount());
  viewport.lineHeightCache.setBaseLineHeight(baseLineHeightOf(_theme));
  cursorManager.setPageSize(viewport.getLinesPerPage());
  const std::string& languageId = document.languageId;
  if (!languageId.empty() && syntaxEngine->hasLanguage(languageId)) {
    syntaxEngine->setLanguage(languageId);
    syntaxEngine->parse(document.buffer);
    updateFoldRanges();
  }
  // The live provider: the engine, buffer and theme as they are at each call.
  _tokenProvider = [this](std::int64_t line) {
    ensureParsed();
    return syntaxEngine->getLineTokens(this->document.buffer, line, _theme);
  };
  _foldStateProvider = [this](std::int64_t line) {
    ensureFoldRanges();
    return foldState.getFoldState(line);
  };
  viewport.setHiddenLines(foldState.getHiddenLines());
  makeActiveViewModel(*this);
}

EditorViewModel::~EditorViewModel() {
  forgetActiveViewModel(*this);
}

std::int64_t EditorViewModel::now() const {
  return _clock ? _clock() : systemMillis();
}

void EditorViewModel::setTheme(const EditorTheme& theme) {
  _theme = theme;
  viewport.lineHeightCache.setBaseLineHeight(baseLineHeightOf(_theme));
  notifyChange();
}

void EditorViewModel::setCharWidth(double width) {
  _charWidth = width;
  _gutter.setCharWidth(width);
}

std::vector<LineToken> EditorViewModel::tokenizeLine(std::int64_t line) {
  auto* keywordEngine = dynamic_cast<KeywordSyntaxEngine*>(syntaxEngine.get());
  if (!keywordEngine) return {};
  ensureParsed();
  return getLineTokensDirect(*keywordEngine, document.buffer, line, _theme);
}

void EditorViewModel::refreshTokenProvider() {
  _tokenProvider = [this, engine = syntaxEngine, &buffer = document.buffer,
                    theme = _theme](std::int64_t line) {
    ensureParsed();
    return engine->getLineTokens(buffer, line, theme);
  };
}

void EditorViewModel::ensureParsed() {
  if (!_parseStale) return;
  _parseStale = false;
  syntaxEngine->parse(document.buffer);
}

EditorViewModel::Unsubscribe EditorViewModel::onChange(Listener listener) {
  *_listener = std::move(listener);
  return [slot = std::weak_ptr<Listener>(_listener)] {
    if (const std::shared_ptr<Listener> held = slot.lock()) *held = nullptr;
  };
}

void EditorViewModel::notifyChange() {
  // A copy, so that a listener that replaces or removes itself finishes its own call.
  if (const Listener listener = *_listener) listener();
}

void EditorViewModel::afterEdit() {
  // An edit may have joined clusters around a cursor it placed or moved: none is left inside one.
  cursorManager.holdToText();
  viewport.setTotalLines(document.buffer.getLineCount());
  const std::string& languageId = document.languageId;
  if (syntaxEngine->hasLanguage(languageId)) {
    _parseStale = true;
    // The fold ranges wait for the next fold command or fold mark, as a whole-text pass per key
    // would cost a long document a frame. Folds that exist follow the text at once (a fold whose
    // block went goes), found from their own start lines alone.
    _foldRangesStale = true;
    if (foldState.foldedCount() > 0 && foldState.dropFoldsWhoseBlockWent([this](std::int64_t line) {
          return syntaxEngine->startsFoldRange(document.buffer, line);
        })) {
      viewport.setHiddenLines(foldState.getHiddenLines());
    }
  }
  ghostText.markStale();
  // The copy still holds the line the first cursor stood on before the edit.
  moveCaretOffHiddenLines(_directCursor.line);
  _syncZorvaCursor();
  viewport.ensureLineVisible(visualRowOf(_directCursor.line));
  updateScrollWidth();
  revealCaretColumn();
  _cursorBlink.resetBlink();
  notifyChange();
}

void EditorViewModel::moveCaretOffHiddenLines(std::int64_t cameFrom) {
  const HiddenLines& hidden = viewport.hiddenLines();
  if (hidden.empty()) return;
  // Read first, taken to change only when it stands on a hidden line: a key that leaves it
  // where it is keeps what the cursor manager knows of its list.
  const HiddenLines::Run* run = hidden.runHolding(cursorManager.readPrimary().line);
  if (run == nullptr) return;
  CursorState& caret = *cursorManager.primary();
  const std::int64_t lastLine = document.buffer.getLineCount() - 1;
  // Down past the fold: the first line after the run of hidden lines; else, or when the run
  // reaches the end, up to the shown line above it, the fold's first line. No run touches
  // another, so both lines are shown.
  std::int64_t line = run->last + 1;
  if (caret.line <= cameFrom || line > lastLine) line = std::max<std::int64_t>(0, run->first - 1);
  cursorManager.stepToLine(caret, line);
}

void EditorViewModel::revealCaretColumn() {
  const CursorState& caret = cursorManager.readPrimary();
  revealColumn({caret.line, caret.column});
}

void EditorViewModel::revealColumn(TextPosition position) {
  const double x = static_cast<double>(cellOf(position.line, position.column)) * _charWidth;
  ScrollController& scroll = viewport.scroll;
  // The controller keeps x inside its visible width from scrollLeft on, but the text area is the
  // view less the gutter: past the area's right edge x is given with the gutter added.
  if (x - scroll.scrollLeft() < 2 * _charWidth) {
    scroll.ensureColumnVisible(x, _charWidth);
  } else {
    scroll.ensureColumnVisible(x + gutterWidth(), _charWidth);
  }
}

void EditorViewModel::ensureFoldRanges() {
  if (_foldRangesStale) updateFoldRanges();
}

void EditorViewModel::updateFoldRanges() {
  _foldRangesStale = false;
  foldState.setAvailableRanges(syntaxEngine->getFoldRanges(document.buffer));
  viewport.setHiddenLines(foldState.getHiddenLines());
}

void EditorViewModel::_syncZorvaCursor() {
  const CursorState& primary = cursorManager.readPrimary();
  _directCursor.line = primary.line;
  _directCursor.col = primary.column;
  if (primary.selectionAnchor) {
    _directCursor.anchorLine = primary.selectionAnchor->line;
    _directCursor.anchorCol = primary.selectionAnchor->column;
  } else {
    _directCursor.anchorLine = -1;
  }
}

void EditorViewModel::setDirectCursorPos(std::int64_t line, std::int64_t col) {
  _directCursor = DirectCursorState{line, col, line, col};
}

std::int64_t EditorViewModel::visualRowOf(std::int64_t line) const {
  return viewport.rowOf(line);
}

std::int64_t EditorViewModel::lineAtVisualRow(std::int64_t row) const {
  const std::int64_t lastLine = document.buffer.getLineCount() - 1;
  const HiddenLines& hidden = viewport.hiddenLines();
  std::int64_t line = std::min(hidden.lineAtRow(std::max<std::int64_t>(0, row)), lastLine);
  // The last line may itself be hidden: the last shown line above it answers.
  if (const HiddenLines::Run* run = hidden.runHolding(line))
    line = std::max<std::int64_t>(0, run->first - 1);
  return line;
}

double EditorViewModel::gutterWidth() const {
  return _gutter.computeGutterWidth(document.buffer.getLineCount());
}

void EditorViewModel::updateScrollWidth() {
  // A line takes no more cells than it has bytes: the longest lines are counted first, and once
  // no line left is longer in bytes than the widest is in cells, the rest cannot be wider.
  std::vector<std::pair<std::int64_t, std::int64_t>> lengths;
  for (const std::int64_t line : shownLineNumbers())
    lengths.emplace_back(document.buffer.getLineLength(line), line);
  std::sort(lengths.begin(), lengths.end(), std::greater<>());
  std::int64_t widest = 0;
  for (const auto& [length, line] : lengths) {
    if (length <= widest) break;
    widest = std::max(widest, cellOf(line, length));
  }
  // Two cells more leave room for the caret at the widest line's end.
  const double width = gutterWidth() + static_cast<double>(widest + 2) * _charWidth;
  viewport.scroll.setMaxScrollWidth(width);
}

ScrollState EditorViewModel::scrollState() const {
  return ScrollState{viewport.scroll.scrollTop(),
                     viewport.scroll.scrollLeft(),
                     viewport.lineHeightCache.getTotalHeight(),
                     viewport.scroll.maxScrollWidth(),
                     viewport.heightPx(),
                     viewport.widthPx()};
}

}  // namespace zanfo::editor
