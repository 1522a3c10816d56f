/*
 * Builds frames for a native view from what a FrameSource reports, holding back lines, folds,
 * offset and selections the view already has. attach subscribes render to the source's changes,
 * and render reads one Placement and hands it to the cursor, selection and ghost text steps
 * between beginFrame and endFrame. The sent members and the selection key mirror the view's state,
 * so code that empties or replaces the view has to reset them too. Call create before attach: it
 * detaches the source of an earlier view and does not pass the width it measures to a source.
 */
#include "editor/native/render_coordinator.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <utility>

#include "base/module_set_up.h"
#include "editor/core/viewport/shown_rows.h"
#include "editor/native/token_packing.h"

namespace zanfo::editor::native {
namespace {

constexpr std::string_view kGhostTextColour = "#808080";

// std::to_chars ignores the locale and writes the shortest form that reads back as the same value,
// so 12.0 becomes "12" and 0.5 stays "0.5". The 32 characters hold any 64-bit integer or double in
// that form, which is why the error code is not looked at.
template <typename Number>
void appendNumber(std::string& out, Number value) {
  char digits[32];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

NativeRenderCoordinator::NativeRenderCoordinator(std::shared_ptr<EditorFFI> ffi,
                                                 NativeRenderConfig config)
    : ffi_(std::move(ffi)), config_(std::move(config)) {}

// The subscription captures this, so it has to end before the object does. The view itself stays
// until destroy is called.
NativeRenderCoordinator::~NativeRenderCoordinator() {
  detach();
}

// The old source is released first, since detach also clears source_. The width is handed over
// before listening starts, so a change reported because of it does not render a frame ahead of the
// one below.
void NativeRenderCoordinator::attach(FrameSource& source) {
  detach();
  source_ = &source;
  source.setCharWidth(charWidth_);
  unsubscribe_ = source.onChange([this] { render(); });
  render();
}

void NativeRenderCoordinator::detach() {
  // The member is emptied before the function runs, so a nested detach finds nothing left to call.
  if (unsubscribe_) std::exchange(unsubscribe_, nullptr)();
  source_ = nullptr;
}

KoltEditorHandle NativeRenderCoordinator::create(double width, double height) {
  destroy();
  handle_ = ffi_->create(width, height);
  // The font goes first because the width measured next depends on it.
  ffi_->setFont(handle_, config_.fontFamily, config_.fontSize);
  charWidth_ = ffi_->measureText(handle_, "M");
  return handle_;
}

void NativeRenderCoordinator::destroy() {
  if (handle_ == KoltEditorHandle::None) return;
  detach();
  ffi_->destroy(std::exchange(handle_, KoltEditorHandle::None));
  // These records describe the view just destroyed. If they were kept, equal folds or an equal
  // offset would pass as already sent and the next view would not get them.
  lastSelectionKey_.clear();
  sentLines_.clear();
  sentHidden_ = {};
  sentScrollLeft_ = 0;
}

void NativeRenderCoordinator::render() {
  if (handle_ == KoltEditorHandle::None || source_ == nullptr) return;
  FrameSource& source = *source_;
  ffi_->beginFrame(handle_);
  if (const auto decorations = source.persistentDecorations()) {
    ffi_->renderDecorations(handle_, *decorations);
  }
  const Placement at = placementOf(source);
  const std::vector<RenderedLineRecord> lines = source.visibleLines();
  // The check comes before this frame's lines are sent, so the count can pass the limit for one
  // frame: 4090 held lines plus 50 new ones make 4140, and the next frame starts over. Both sides
  // are emptied together, or lines the view had lost would be taken as held.
  if (sentLines_.size() >= kMaxCachedLines) {
    ffi_->clearLineCache(handle_);
    sentLines_.clear();
  }
  for (const RenderedLineRecord& line : lines)
    sendLine(line);
  // The view places the viewport's lines by the folds it knows, so they go first.
  sendHiddenLines(*at.hidden);
  sendScrollLeft(at.scrollLeft);
  if (!lines.empty()) {
    ffi_->setViewport(handle_, static_cast<double>(lines.front()->lineNumber + 1),
                      static_cast<double>(lines.back()->lineNumber + 1), at.scrollTop,
                      static_cast<double>(source.lineCount()), at.lineHeight);
  }
  const LineSpan span =
      lines.empty() ? LineSpan{} : LineSpan{lines.front()->lineNumber, lines.back()->lineNumber};
  sendCursors(handle_, at, span);
  sendSelections(handle_, at, span);
  sendGhostText(handle_, at);
  ffi_->endFrame(handle_);
}

// A source with no lines gives 0 to -1, which is the empty span.
NativeRenderCoordinator::LineSpan NativeRenderCoordinator::wholeText(FrameSource& source) {
  return {0, source.lineCount() - 1};
}

// The hidden lines are held by pointer into the source, so a Placement is good only for the call
// that made it.
NativeRenderCoordinator::Placement NativeRenderCoordinator::placementOf(FrameSource& source) const {
  return Placement{&source,
                   source.scrollTop(),
                   source.scrollLeft(),
                   source.lineHeight(),
                   source.charWidth(),
                   source.gutterWidth(),
                   &source.hiddenLines()};
}

// Cell 10 at 8 pixels a cell, with a gutter of 50 and an offset of 20, stands at 10 * 8 + 50 - 20
// = 110. The result can be negative once the text is scrolled sideways.
double NativeRenderCoordinator::columnX(const Placement& at, std::int64_t line,
                                        std::int64_t column) const {
  return static_cast<double>(at.source->cellOf(line, column)) * at.charWidth + at.gutter -
         at.scrollLeft;
}

double NativeRenderCoordinator::lineTop(const Placement& at, std::int64_t line) const {
  return static_cast<double>(rowOfLine(*at.hidden, line)) * at.lineHeight - at.scrollTop;
}

// A line goes out when the view does not hold it as it is now: its text, its colours or its
// background changed since it was sent (a comment opened above recolours unchanged text). A
// line the source hands out as the record sent before is unchanged without a look at its text.
void NativeRenderCoordinator::sendLine(const RenderedLineRecord& line) {
  const auto sent = sentLines_.find(line->lineNumber);
  if (sent != sentLines_.end()) {
    const RenderedLine& before = *sent->second;
    if (sent->second == line || (before.content == line->content && before.lineBg == line->lineBg &&
                                 before.part == line->part && before.tokens == line->tokens)) {
      // Keeps the newer record although nothing is sent, so the next frame can match it by
      // identity and skip comparing the text.
      sent->second = line;
      return;
    }
  }
  // The buffer is a member so that its capacity is reused from line to line.
  packed_.clear();
  if (!line->lineBg.empty()) {
    packed_ += "BG:";
    // The second argument is the position to start from, which drops a leading '#': "#1e1e2e"
    // gives "BG:1e1e2e|".
    packed_.append(line->lineBg, line->lineBg.starts_with('#') ? 1 : 0);
    packed_ += '|';
  }
  std::int64_t from = 0;
  if (line->part) {
    // The content is the part alone: where it stands in the line goes with it.
    from = line->part->start;
    // A part starting at byte 2000 with 2100 cells before it, in a line of 9000 cells, gives
    // "P:2000,2100,9000|".
    packed_ += "P:";
    for (const std::int64_t n : {from, line->part->cellsBefore}) {
      appendNumber(packed_, n);
      packed_ += ',';
    }
    appendNumber(packed_, line->part->lineCells);
    packed_ += '|';
  }
  appendPackedTokens(packed_, line->tokens, static_cast<std::int64_t>(line->content.size()), from);
  ffi_->cacheLine(handle_, static_cast<double>(line->lineNumber + 1), line->content, packed_);
  sentLines_[line->lineNumber] = line;
}

// The folded lines as runs of line numbers counted from 1: "first:last" entries, one a line.
void NativeRenderCoordinator::sendHiddenLines(const HiddenLines& hidden) {
  if (hidden == sentHidden_) return;
  // Runs 4 to 7 and 10 to 10 become "5:8", a line break and "11:11". When the last fold opens, the
  // text is empty and is still sent, since that is a change too.
  std::string runs;
  for (const HiddenLines::Run& run : hidden.runs()) {
    if (!runs.empty()) runs += '\n';
    runs += std::to_string(run.first + 1);
    runs += ':';
    runs += std::to_string(run.last + 1);
  }
  ffi_->setHiddenLines(handle_, runs);
  sentHidden_ = hidden;
  // The count is part of the selection key, so the selection step later in the same frame sends
  // its rectangles again at their new rows.
  ++foldChanges_;
}

void NativeRenderCoordinator::sendScrollLeft(double scrollLeft) {
  if (scrollLeft == sentScrollLeft_) return;
  ffi_->setScrollLeft(handle_, scrollLeft);
  sentScrollLeft_ = scrollLeft;
}

// One cursor goes as the view's cursor wherever it stands; of several, those on the frame's
// lines go as the view's list: the view draws no others, and an editor with thousands of cursors
// sends what the lines in view need.
void NativeRenderCoordinator::sendCursors(KoltEditorHandle handle, const Placement& at,
                                          LineSpan span) {
  FrameSource& source = *at.source;
  const std::size_t count = source.cursorCount();
  // Sending nothing is enough to hide the cursors, because the view dropped them when the frame
  // began.
  if (count == 0 || !source.cursorVisible()) return;
  const double style = static_cast<double>(source.cursorStyle());
  const auto x = [&](const FramePosition& c) { return columnX(at, c.line, c.column); };
  const auto y = [&](const FramePosition& c) { return lineTop(at, c.line); };
  if (count == 1) {
    const FramePosition cursor = source.firstCursor();
    ffi_->setCursor(handle, x(cursor), y(cursor), style);
    return;
  }
  std::string json = "[";
  // With an empty span the source is not asked and the list goes out as "[]".
  if (span.first <= span.last) {
    for (const FramePosition& cursor : source.cursorsOnLines(span.first, span.last)) {
      // A size above 1 means an entry already follows the opening bracket.
      if (json.size() > 1) json += ',';
      json += "{\"x\":";
      appendNumber(json, x(cursor));
      json += ",\"y\":";
      appendNumber(json, y(cursor));
      json += ",\"style\":";
      appendNumber(json, style);
      json += '}';
    }
  }
  json += ']';
  ffi_->setCursors(handle, json);
}

void NativeRenderCoordinator::sendSelections(KoltEditorHandle handle, const Placement& at,
                                             LineSpan span) {
  FrameSource& source = *at.source;
  std::vector<FrameSelection> selections;
  if (span.first <= span.last) selections = source.selectionsOnLines(span.first, span.last);
  std::string key;
  for (const FrameSelection& s : selections) {
    for (const std::int64_t n : {s.start.line, s.start.column, s.end.line, s.end.column}) {
      key += std::to_string(n);
      key += ':';
    }
    key += '|';
  }
  // Anything that moves the rectangles: the lines of the frame, the scroll, the sizes, the folds.
  for (const double n :
       {static_cast<double>(span.first), static_cast<double>(span.last), at.scrollTop,
        at.scrollLeft, at.lineHeight, at.charWidth, at.gutter, static_cast<double>(foldChanges_)}) {
    appendNumber(key, n);
    key += ':';
  }
  // A built key always holds the eight numbers above, so it never equals an empty one: clearing
  // lastSelectionKey_ forces the next send. When the last selection goes away the key changes as
  // well, and a count of 0 is sent.
  if (key == lastSelectionKey_) return;
  lastSelectionKey_ = std::move(key);

  struct Rect {
    double x, y, width;
  };
  std::vector<Rect> rects;
  for (const FrameSelection& s : selections) {
    // A bare cursor counts in the key but draws no rectangle.
    if (s.start.line == s.end.line && s.start.column == s.end.column) continue;
    // Only the frame's lines: a selection of a long text costs the lines in view.
    const std::int64_t firstLine = std::max(s.start.line, span.first);
    const std::int64_t lastLine = std::min(s.end.line, span.last);
    ShownRows rows(*at.hidden, firstLine);
    for (std::int64_t line = rows.nextShown(firstLine); line <= lastLine;
         line = rows.nextShown(line + 1)) {
      const std::int64_t row = rows.next(line);
      const std::int64_t from = line == s.start.line ? s.start.column : 0;
      const std::int64_t to = line == s.end.line ? s.end.column : source.lineLength(line);
      const double left = columnX(at, line, from);
      rects.push_back(Rect{left, static_cast<double>(row) * at.lineHeight - at.scrollTop,
                           columnX(at, line, to) - left});
    }
  }
  // The view is told the count before the rectangles, so they are gathered first.
  ffi_->beginSelections(handle, static_cast<double>(rects.size()));
  for (const Rect& r : rects)
    ffi_->addSelectionRect(handle, r.x, r.y, r.width, at.lineHeight);
}

// Goes out in every frame that has a ghost text, with no comparison to the last one. Only an
// absent text is skipped, not an empty one.
void NativeRenderCoordinator::sendGhostText(KoltEditorHandle handle, const Placement& at) {
  FrameSource& source = *at.source;
  const std::optional<std::string> ghost = source.ghostText();
  if (!ghost || source.cursorCount() == 0) return;
  const FramePosition first = source.firstCursor();
  ffi_->renderGhostText(handle, *ghost, columnX(at, first.line, first.column),
                        lineTop(at, first.line), kGhostTextColour);
}

double NativeRenderCoordinator::computeYOffset(std::int64_t line, double scrollTop) const {
  if (source_ == nullptr) {
    return static_cast<double>(line) * (config_.fontSize + config_.fontSize / 2) - scrollTop;
  }
  return static_cast<double>(rowOfLine(source_->hiddenLines(), line)) * source_->lineHeight() -
         scrollTop;
}

double NativeRenderCoordinator::computeCursorX(KoltEditorHandle, const FramePosition& cursor,
                                               FrameSource& source) const {
  return columnX(placementOf(source), cursor.line, cursor.column);
}

void NativeRenderCoordinator::renderCursors(KoltEditorHandle handle, FrameSource& source) {
  sendCursors(handle, placementOf(source), wholeText(source));
}

// Shares the selection key with render. The span is part of that key, so a following frame whose
// lines are not the whole text sends its own rectangles again.
void NativeRenderCoordinator::renderSelections(KoltEditorHandle handle, FrameSource& source) {
  sendSelections(handle, placementOf(source), wholeText(source));
}

void NativeRenderCoordinator::renderGhostText(KoltEditorHandle handle, FrameSource& source) {
  sendGhostText(handle, placementOf(source));
}

// The records are cleared before render, which then sends every line in view and the selections
// again. Folds and the sideways offset still count as sent and go out only if they changed.
void NativeRenderCoordinator::invalidate() {
  lastSelectionKey_.clear();
  sentLines_.clear();
  if (handle_ != KoltEditorHandle::None) ffi_->invalidate(handle_);
  render();
}

// The font is kept even without a view, so that a later create sets it.
void NativeRenderCoordinator::setFont(std::string family, double size) {
  config_.fontFamily = std::move(family);
  config_.fontSize = size;
  if (handle_ == KoltEditorHandle::None) return;
  ffi_->setFont(handle_, config_.fontFamily, config_.fontSize);
  charWidth_ = ffi_->measureText(handle_, "M");
  // The source has to know the new width before the frame below, because placementOf reads the
  // width back from the source and not from charWidth_.
  if (source_ != nullptr) source_->setCharWidth(charWidth_);
  invalidate();
}

// Without a view this is an estimate by bytes: at the initial width of 8, "abc" gives 24, and a
// character of several bytes counts once for each byte.
double NativeRenderCoordinator::measureText(std::string_view text) const {
  if (handle_ == KoltEditorHandle::None) return static_cast<double>(text.size()) * charWidth_;
  return ffi_->measureText(handle_, text);
}

// Asks the view passed in, which need not be the one this coordinator holds.
double NativeRenderCoordinator::measureTextWidth(KoltEditorHandle handle,
                                                 std::string_view text) const {
  return text.empty() ? 0 : ffi_->measureText(handle, text);
}

void initNativeRenderCoordinator() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initNativeRenderCoordinator");
}

}  // namespace zanfo::editor::native
