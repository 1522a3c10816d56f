#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "editor/native/ffi_bridge.h"
#include "editor/native/ffi_call.h"

namespace zanfo::editor::native {

// What the recorder answers for one of its views when the host asks. Everything is 0 or empty
// until a test scripts it; the host's own clearing calls (clearEvents, clearScrollDelta,
// beginFrame for needsLines) change it as they change a real view.
struct ScriptedView {
  std::vector<native_view::EditorEvent> events;
  double width = 0;
  double height = 0;
  double scrollDelta = 0;
  double needsLines = 0;
};

// The native interface without a native view: every call is recorded with its arguments, in
// call order, and answered with a default, so the host can be tested without a window. create
// answers successive handles from nextHandle on; measureText answers 8 pixels per byte; the
// queries read the handle's ScriptedView; everything else does nothing.
class NoOpFFI final : public EditorFFI {
 public:
  // The handle the next create answers; never 0, which is no handle.
  std::uint64_t nextHandle = 1;
  // What isIos answers.
  double iosAnswer = 0;

  // The scripted answers for a handle, made on first use.
  ScriptedView& view(KoltEditorHandle h) { return views_[h]; }
  // Queues one input event on a view, as its user would.
  void queueEvent(KoltEditorHandle h, const native_view::EditorEvent& event);

  const std::vector<FfiCall>& calls() const { return calls_; }
  // The argument lists of every call of the method, in call order.
  std::vector<std::vector<FfiArg>> getCalls(std::string_view method) const;
  // Every call in describeCall's form, in call order.
  std::vector<std::string> log() const;
  // Forgets the calls; handles go on counting and scripted views stay.
  void reset() { calls_.clear(); }

  KoltEditorHandle create(double width, double height) override;
  void destroy(KoltEditorHandle h) override;
  QWidget* nsview(KoltEditorHandle h) override;
  void attachToView(KoltEditorHandle h, QWidget* parentView) override;

  void beginFrame(KoltEditorHandle h) override;
  void endFrame(KoltEditorHandle h) override;
  void cacheLine(KoltEditorHandle h, double lineNumber, std::string_view text,
                 std::string_view packedTokens) override;
  void renderLine(KoltEditorHandle h, double lineNumber, std::string_view text,
                  std::string_view tokensJson, double y) override;
  void setViewport(KoltEditorHandle h, double firstLine, double lastLine, double scrollTop,
                   double totalLines, double lineHeight) override;
  void clearLineCache(KoltEditorHandle h) override;
  double needsLines(KoltEditorHandle h) override;
  void invalidate(KoltEditorHandle h) override;

  void setCursor(KoltEditorHandle h, double x, double y, double style) override;
  void setCursors(KoltEditorHandle h, std::string_view cursorsJson) override;
  void setSelection(KoltEditorHandle h, std::string_view selectionsJson) override;
  void beginSelections(KoltEditorHandle h, double count) override;
  void addSelectionRect(KoltEditorHandle h, double x, double y, double width,
                        double height) override;

  void renderDecorations(KoltEditorHandle h, std::string_view decorationsJson) override;
  void setFindHighlights(KoltEditorHandle h, std::string_view highlightsJson) override;
  void clearFindHighlights(KoltEditorHandle h) override;
  void renderGhostText(KoltEditorHandle h, std::string_view text, double x, double y,
                       std::string_view color) override;
  void setLineBackground(KoltEditorHandle h, double lineNumber, double r, double g, double b,
                         double a) override;
  void clearLineBackgrounds(KoltEditorHandle h) override;

  void setBreakpoints(KoltEditorHandle h, std::string_view breakpointLines) override;
  void setFoldRanges(KoltEditorHandle h, std::string_view foldRangeLines) override;
  void setLineDiagnostics(KoltEditorHandle h, std::string_view diagnosticLines) override;
  void clearDiagnostics(KoltEditorHandle h) override;

  void setBgColor(KoltEditorHandle h, double r, double g, double b) override;
  void setFgColor(KoltEditorHandle h, double r, double g, double b) override;
  void setGutterFgColor(KoltEditorHandle h, double r, double g, double b) override;
  void setCursorColor(KoltEditorHandle h, double r, double g, double b) override;
  void setSelectionColor(KoltEditorHandle h, double r, double g, double b, double a) override;
  void setFont(KoltEditorHandle h, std::string_view family, double size) override;
  double measureText(KoltEditorHandle h, std::string_view text) override;

  double pendingEventCount(KoltEditorHandle h) override;
  double getEventType(KoltEditorHandle h, double index) override;
  double getEventChar(KoltEditorHandle h, double index) override;
  double getEventAction(KoltEditorHandle h, double index) override;
  double getEventX(KoltEditorHandle h, double index) override;
  double getEventY(KoltEditorHandle h, double index) override;
  void clearEvents(KoltEditorHandle h) override;

  double getViewWidth(KoltEditorHandle h) override;
  double getViewHeight(KoltEditorHandle h) override;
  void setGutterWidth(KoltEditorHandle h, double width) override;
  void setReadOnly(KoltEditorHandle h, double flag) override;
  void setTsMode(KoltEditorHandle h, double flag) override;
  void scroll(KoltEditorHandle h, double offset) override;
  double getScrollDelta(KoltEditorHandle h) override;
  void clearScrollDelta(KoltEditorHandle h) override;

  void copyToClipboard(KoltEditorHandle h, std::string_view text) override;
  double isIos() override;
  double pollTouch(KoltEditorHandle h) override;

 private:
  template <typename... Args>
  void record(std::string_view method, Args... args);
  double scripted(KoltEditorHandle h, double ScriptedView::*field) const;
  // A field of the scripted event at index; 0 when the index is outside the queue.
  template <typename Field>
  double eventField(KoltEditorHandle h, double index, Field native_view::EditorEvent::*field) const;

  std::vector<FfiCall> calls_;
  std::map<KoltEditorHandle, ScriptedView> views_;
};

}  // namespace zanfo::editor::native
