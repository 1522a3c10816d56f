#pragma once

#include "editor/native/ffi_bridge.h"

namespace zanfo::editor::zorva {

// The native interface of the real view: each method calls its kolt_editor_* function once with
// the same arguments and answers its result. It holds nothing.
class NativeEditorFFI final : public native::EditorFFI {
 public:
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
};

}  // namespace zanfo::editor::zorva
