#include "editor/native/render_coordinator.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <utility>

#include "editor/native/token_packing.h"

namespace zanfo::editor::native {
namespace {

constexpr std::string_view kGhostTextColour = "#808080";

void appendNumber(std::string& out, double value) {
  char digits[32];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The top of a line in view pixels.
double yOffset(std::int64_t line, double lineHeight, double scrollTop) {
  return static_cast<double>(line) * lineHeight - scrollTop;
}

}  // namespace

NativeRenderCoordinator::NativeRenderCoordinator(std::shared_ptr<EditorFFI> ffi,
                                                 NativeRenderConfig config)
    : ffi_(std::move(ffi)), config_(std::move(config)) {}

NativeRenderCoordinator::~NativeRenderCoordinator() {
  detach();
}

void NativeRenderCoordinator::attach(FrameSource& source) {
  detach();
  source_ = &source;
  source.setCharWidth(charWidth_);
  unsubscribe_ = source.onChange([this] { render(); });
  render();
}

void NativeRenderCoordinator::detach() {
  if (unsubscribe_) std::exchange(unsubscribe_, nullptr)();
  source_ = nullptr;
}

void NativeRenderCoordinator::destroy() {
  if (handle_ == KoltEditorHandle::None) return;
  detach();
  ffi_->destroy(std::exchange(handle_, KoltEditorHandle::None));
  lastSelectionKey_.clear();
  sentLines_.clear();
}

void NativeRenderCoordinator::render() {
  if (handle_ == KoltEditorHandle::None || source_ == nullptr) return;
  FrameSource& source = *source_;
  ffi_->beginFrame(handle_);
  if (const auto decorations = source.persistentDecorations()) {
    ffi_->renderDecorations(handle_, *decorations);
  }
  const std::vector<RenderedLine> lines = source.visibleLines();
  if (sentLines_.size() >= kMaxCachedLines) {
    ffi_->clearLineCache(handle_);
    sentLines_.clear();
  }
  for (const RenderedLine& line : lines)
    sendLine(line);
  if (!lines.empty()) {
    ffi_->setViewport(handle_, static_cast<double>(lines.front().lineNumber + 1),
                      static_cast<double>(lines.back().lineNumber + 1), source.scrollTop(),
                      static_cast<double>(source.lineCount()), source.lineHeight());
  }
  renderCursors(handle_, source);
  renderSelections(handle_, source);
  renderGhostText(handle_, source);
  ffi_->endFrame(handle_);
}

// A line goes out when the view does not hold it as it is now: its text, its colours or its
// background changed since it was sent (a comment opened above recolours unchanged text).
void NativeRenderCoordinator::sendLine(const RenderedLine& line) {
  const auto sent = sentLines_.find(line.lineNumber);
  if (sent != sentLines_.end() && sent->second.content == line.content &&
      sent->second.lineBg == line.lineBg && sent->second.tokens == line.tokens) {
    return;
  }
  packed_.clear();
  if (!line.lineBg.empty()) {
    packed_ += "BG:";
    packed_.append(line.lineBg, line.lineBg.starts_with('#') ? 1 : 0);
    packed_ += '|';
  }
  appendPackedTokens(packed_, line.tokens, static_cast<std::int64_t>(line.content.size()));
  ffi_->cacheLine(handle_, static_cast<double>(line.lineNumber + 1), line.content, packed_);
  sentLines_[line.lineNumber] = SentLine{std::string(line.content),
                                         {line.tokens.begin(), line.tokens.end()},
                                         std::string(line.lineBg)};
}

double NativeRenderCoordinator::computeYOffset(std::int64_t line, double scrollTop) const {
  const double lineHeight =
      source_ != nullptr ? source_->lineHeight() : config_.fontSize + config_.fontSize / 2;
  return yOffset(line, lineHeight, scrollTop);
}

double NativeRenderCoordinator::computeCursorX(KoltEditorHandle, const FramePosition& cursor,
                                               FrameSource& source) const {
  return static_cast<double>(cursor.column) * source.charWidth() + source.gutterWidth();
}

void NativeRenderCoordinator::renderCursors(KoltEditorHandle handle, FrameSource& source) {
  const std::vector<FramePosition> cursors = source.cursors();
  if (cursors.empty() || !source.cursorVisible()) return;
  const double style = static_cast<double>(source.cursorStyle());
  const double scrollTop = source.scrollTop();
  const double lineHeight = source.lineHeight();
  const auto x = [&](const FramePosition& c) { return computeCursorX(handle, c, source); };
  const auto y = [&](const FramePosition& c) { return yOffset(c.line, lineHeight, scrollTop); };
  if (cursors.size() == 1) {
    ffi_->setCursor(handle, x(cursors[0]), y(cursors[0]), style);
    return;
  }
  std::string json = "[";
  for (const FramePosition& cursor : cursors) {
    if (json.size() > 1) json += ',';
    json += "{\"x\":";
    appendNumber(json, x(cursor));
    json += ",\"y\":";
    appendNumber(json, y(cursor));
    json += ",\"style\":";
    appendNumber(json, style);
    json += '}';
  }
  json += ']';
  ffi_->setCursors(handle, json);
}

void NativeRenderCoordinator::renderSelections(KoltEditorHandle handle, FrameSource& source) {
  const std::vector<FrameSelection> selections = source.selections();
  const double scrollTop = source.scrollTop();
  const double lineHeight = source.lineHeight();
  std::string key;
  for (const FrameSelection& s : selections) {
    for (const std::int64_t n : {s.start.line, s.start.column, s.end.line, s.end.column}) {
      key += std::to_string(n);
      key += ':';
    }
    key += '|';
  }
  appendNumber(key, scrollTop);
  key += ':';
  appendNumber(key, lineHeight);
  if (key == lastSelectionKey_) return;
  lastSelectionKey_ = std::move(key);

  struct Rect {
    double x, y, width;
  };
  std::vector<Rect> rects;
  const double charWidth = source.charWidth();
  const double gutter = source.gutterWidth();
  for (const FrameSelection& s : selections) {
    if (s.start.line == s.end.line && s.start.column == s.end.column) continue;
    for (std::int64_t line = s.start.line; line <= s.end.line; ++line) {
      const std::int64_t from = line == s.start.line ? s.start.column : 0;
      const std::int64_t to = line == s.end.line ? s.end.column : source.lineLength(line);
      rects.push_back(Rect{static_cast<double>(from) * charWidth + gutter,
                           yOffset(line, lineHeight, scrollTop),
                           static_cast<double>(to - from) * charWidth});
    }
  }
  ffi_->beginSelections(handle, static_cast<double>(rects.size()));
  for (const Rect& r : rects)
    ffi_->addSelectionRect(handle, r.x, r.y, r.width, lineHeight);
}

void NativeRenderCoordinator::renderGhostText(KoltEditorHandle handle, FrameSource& source) {
  const std::optional<std::string> ghost = source.ghostText();
  if (!ghost) return;
  const std::vector<FramePosition> cursors = source.cursors();
  if (cursors.empty()) return;
  const FramePosition& first = cursors.front();
  ffi_->renderGhostText(handle, *ghost, computeCursorX(handle, first, source),
                        yOffset(first.line, source.lineHeight(), source.scrollTop()),
                        kGhostTextColour);
}

void NativeRenderCoordinator::invalidate() {
  lastSelectionKey_.clear();
  sentLines_.clear();
  if (handle_ != KoltEditorHandle::None) ffi_->invalidate(handle_);
  render();
}

KoltEditorHandle NativeRenderCoordinator::create(double width, double height) {
  destroy();
  handle_ = ffi_->create(width, height);
  ffi_->setFont(handle_, config_.fontFamily, config_.fontSize);
  charWidth_ = ffi_->measureText(handle_, "M");
  return handle_;
}

double NativeRenderCoordinator::measureText(std::string_view text) const {
  if (handle_ == KoltEditorHandle::None) return static_cast<double>(text.size()) * charWidth_;
  return ffi_->measureText(handle_, text);
}

double NativeRenderCoordinator::measureTextWidth(KoltEditorHandle handle,
                                                 std::string_view text) const {
  return text.empty() ? 0 : ffi_->measureText(handle, text);
}

void NativeRenderCoordinator::setFont(std::string family, double size) {
  config_.fontFamily = std::move(family);
  config_.fontSize = size;
  if (handle_ == KoltEditorHandle::None) return;
  ffi_->setFont(handle_, config_.fontFamily, config_.fontSize);
  charWidth_ = ffi_->measureText(handle_, "M");
  if (source_ != nullptr) source_->setCharWidth(charWidth_);
  invalidate();
}

void initNativeRenderCoordinator() {
  static std::atomic<bool> initialised{false};
  // The coordinator keeps its state per instance: the set-up only marks the module ready.
  initialised.exchange(true);
}

}  // namespace zanfo::editor::native
