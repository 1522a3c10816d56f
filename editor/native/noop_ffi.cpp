#include "editor/native/noop_ffi.h"

#include <cmath>

namespace zanfo::editor::native {
namespace {

FfiArg toArg(KoltEditorHandle handle) {
  return handle;
}
FfiArg toArg(double number) {
  return number;
}
FfiArg toArg(std::string_view text) {
  return std::string(text);
}
FfiArg toArg(const QWidget* view) {
  return view;
}

}  // namespace

template <typename... Args>
void NoOpFFI::record(std::string_view method, Args... args) {
  calls_.push_back(FfiCall{std::string(method), {toArg(args)...}});
}

void NoOpFFI::queueEvent(KoltEditorHandle h, const native_view::EditorEvent& event) {
  views_[h].events.push_back(event);
}

std::vector<std::vector<FfiArg>> NoOpFFI::getCalls(std::string_view method) const {
  std::vector<std::vector<FfiArg>> found;
  for (const FfiCall& call : calls_) {
    if (call.method == method) found.push_back(call.args);
  }
  return found;
}

std::vector<std::string> NoOpFFI::log() const {
  std::vector<std::string> lines;
  lines.reserve(calls_.size());
  for (const FfiCall& call : calls_)
    lines.push_back(describeCall(call));
  return lines;
}

double NoOpFFI::scripted(KoltEditorHandle h, double ScriptedView::*field) const {
  const auto found = views_.find(h);
  return found == views_.end() ? 0 : found->second.*field;
}

template <typename Field>
double NoOpFFI::eventField(KoltEditorHandle h, double index,
                           Field native_view::EditorEvent::*field) const {
  const auto found = views_.find(h);
  if (found == views_.end() || !(index >= 0)) return 0;
  const auto& events = found->second.events;
  const double at = std::floor(index);
  if (at >= static_cast<double>(events.size())) return 0;
  return static_cast<double>(events[static_cast<std::size_t>(at)].*field);
}

KoltEditorHandle NoOpFFI::create(double width, double height) {
  record("create", width, height);
  return static_cast<KoltEditorHandle>(nextHandle++);
}

void NoOpFFI::destroy(KoltEditorHandle h) {
  record("destroy", h);
  views_.erase(h);
}

QWidget* NoOpFFI::nsview(KoltEditorHandle h) {
  record("nsview", h);
  return nullptr;
}

void NoOpFFI::attachToView(KoltEditorHandle h, QWidget* parentView) {
  record("attachToView", h, static_cast<const QWidget*>(parentView));
}

void NoOpFFI::beginFrame(KoltEditorHandle h) {
  record("beginFrame", h);
  // As the native view does: a frame that begins answers the request for lines.
  const auto found = views_.find(h);
  if (found != views_.end()) found->second.needsLines = 0;
}

void NoOpFFI::endFrame(KoltEditorHandle h) {
  record("endFrame", h);
}

void NoOpFFI::cacheLine(KoltEditorHandle h, double lineNumber, std::string_view text,
                        std::string_view packedTokens) {
  record("cacheLine", h, lineNumber, text, packedTokens);
}

void NoOpFFI::renderLine(KoltEditorHandle h, double lineNumber, std::string_view text,
                         std::string_view tokensJson, double y) {
  record("renderLine", h, lineNumber, text, tokensJson, y);
}

void NoOpFFI::setViewport(KoltEditorHandle h, double firstLine, double lastLine, double scrollTop,
                          double totalLines, double lineHeight) {
  record("setViewport", h, firstLine, lastLine, scrollTop, totalLines, lineHeight);
}

void NoOpFFI::clearLineCache(KoltEditorHandle h) {
  record("clearLineCache", h);
}

double NoOpFFI::needsLines(KoltEditorHandle h) {
  record("needsLines", h);
  return scripted(h, &ScriptedView::needsLines);
}

void NoOpFFI::invalidate(KoltEditorHandle h) {
  record("invalidate", h);
}

void NoOpFFI::setCursor(KoltEditorHandle h, double x, double y, double style) {
  record("setCursor", h, x, y, style);
}

void NoOpFFI::setCursors(KoltEditorHandle h, std::string_view cursorsJson) {
  record("setCursors", h, cursorsJson);
}

void NoOpFFI::setSelection(KoltEditorHandle h, std::string_view selectionsJson) {
  record("setSelection", h, selectionsJson);
}

void NoOpFFI::beginSelections(KoltEditorHandle h, double count) {
  record("beginSelections", h, count);
}

void NoOpFFI::addSelectionRect(KoltEditorHandle h, double x, double y, double width,
                               double height) {
  record("addSelectionRect", h, x, y, width, height);
}

void NoOpFFI::renderDecorations(KoltEditorHandle h, std::string_view decorationsJson) {
  record("renderDecorations", h, decorationsJson);
}

void NoOpFFI::setFindHighlights(KoltEditorHandle h, std::string_view highlightsJson) {
  record("setFindHighlights", h, highlightsJson);
}

void NoOpFFI::clearFindHighlights(KoltEditorHandle h) {
  record("clearFindHighlights", h);
}

void NoOpFFI::renderGhostText(KoltEditorHandle h, std::string_view text, double x, double y,
                              std::string_view color) {
  record("renderGhostText", h, text, x, y, color);
}

void NoOpFFI::setLineBackground(KoltEditorHandle h, double lineNumber, double r, double g, double b,
                                double a) {
  record("setLineBackground", h, lineNumber, r, g, b, a);
}

void NoOpFFI::clearLineBackgrounds(KoltEditorHandle h) {
  record("clearLineBackgrounds", h);
}

void NoOpFFI::setBreakpoints(KoltEditorHandle h, std::string_view breakpointLines) {
  record("setBreakpoints", h, breakpointLines);
}

void NoOpFFI::setFoldRanges(KoltEditorHandle h, std::string_view foldRangeLines) {
  record("setFoldRanges", h, foldRangeLines);
}

void NoOpFFI::setLineDiagnostics(KoltEditorHandle h, std::string_view diagnosticLines) {
  record("setLineDiagnostics", h, diagnosticLines);
}

void NoOpFFI::clearDiagnostics(KoltEditorHandle h) {
  record("clearDiagnostics", h);
}

void NoOpFFI::setBgColor(KoltEditorHandle h, double r, double g, double b) {
  record("setBgColor", h, r, g, b);
}

void NoOpFFI::setFgColor(KoltEditorHandle h, double r, double g, double b) {
  record("setFgColor", h, r, g, b);
}

void NoOpFFI::setGutterFgColor(KoltEditorHandle h, double r, double g, double b) {
  record("setGutterFgColor", h, r, g, b);
}

void NoOpFFI::setCursorColor(KoltEditorHandle h, double r, double g, double b) {
  record("setCursorColor", h, r, g, b);
}

void NoOpFFI::setSelectionColor(KoltEditorHandle h, double r, double g, double b, double a) {
  record("setSelectionColor", h, r, g, b, a);
}

void NoOpFFI::setFont(KoltEditorHandle h, std::string_view family, double size) {
  record("setFont", h, family, size);
}

double NoOpFFI::measureText(KoltEditorHandle h, std::string_view text) {
  record("measureText", h, text);
  return static_cast<double>(text.size()) * 8;
}

double NoOpFFI::pendingEventCount(KoltEditorHandle h) {
  record("pendingEventCount", h);
  const auto found = views_.find(h);
  return found == views_.end() ? 0 : static_cast<double>(found->second.events.size());
}

double NoOpFFI::getEventType(KoltEditorHandle h, double index) {
  record("getEventType", h, index);
  return eventField(h, index, &native_view::EditorEvent::type);
}

double NoOpFFI::getEventChar(KoltEditorHandle h, double index) {
  record("getEventChar", h, index);
  return eventField(h, index, &native_view::EditorEvent::character);
}

double NoOpFFI::getEventAction(KoltEditorHandle h, double index) {
  record("getEventAction", h, index);
  return eventField(h, index, &native_view::EditorEvent::action);
}

double NoOpFFI::getEventX(KoltEditorHandle h, double index) {
  record("getEventX", h, index);
  return eventField(h, index, &native_view::EditorEvent::x);
}

double NoOpFFI::getEventY(KoltEditorHandle h, double index) {
  record("getEventY", h, index);
  return eventField(h, index, &native_view::EditorEvent::y);
}

void NoOpFFI::clearEvents(KoltEditorHandle h) {
  record("clearEvents", h);
  const auto found = views_.find(h);
  if (found != views_.end()) found->second.events.clear();
}

double NoOpFFI::getViewWidth(KoltEditorHandle h) {
  record("getViewWidth", h);
  return scripted(h, &ScriptedView::width);
}

double NoOpFFI::getViewHeight(KoltEditorHandle h) {
  record("getViewHeight", h);
  return scripted(h, &ScriptedView::height);
}

void NoOpFFI::setGutterWidth(KoltEditorHandle h, double width) {
  record("setGutterWidth", h, width);
}

void NoOpFFI::setReadOnly(KoltEditorHandle h, double flag) {
  record("setReadOnly", h, flag);
}

void NoOpFFI::setTsMode(KoltEditorHandle h, double flag) {
  record("setTsMode", h, flag);
}

void NoOpFFI::scroll(KoltEditorHandle h, double offset) {
  record("scroll", h, offset);
}

double NoOpFFI::getScrollDelta(KoltEditorHandle h) {
  record("getScrollDelta", h);
  return scripted(h, &ScriptedView::scrollDelta);
}

void NoOpFFI::clearScrollDelta(KoltEditorHandle h) {
  record("clearScrollDelta", h);
  const auto found = views_.find(h);
  if (found != views_.end()) found->second.scrollDelta = 0;
}

void NoOpFFI::copyToClipboard(KoltEditorHandle h, std::string_view text) {
  record("copyToClipboard", h, text);
}

double NoOpFFI::isIos() {
  record("isIos");
  return iosAnswer;
}

double NoOpFFI::pollTouch(KoltEditorHandle h) {
  record("pollTouch", h);
  return 0;
}

}  // namespace zanfo::editor::native
