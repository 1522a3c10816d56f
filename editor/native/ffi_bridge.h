#pragma once

#include <string_view>

#include "native_view/src/lib/kolt_editor.h"

namespace zanfo::editor::native {

// How a cursor is drawn; the native view draws any other value as Line.
enum class CursorStyle : int { Line = 0, Block = 1, Underline = 2 };

// The whole native view function interface as one object with one method per kolt_editor_*
// function, arguments in the same order. The host reaches native views only through such an
// object, so the real view (NativeEditorFFI) and the call recorder (NoOpFFI) are interchangeable
// and the editor component, its poll loop and its frames can be tested without a window.
//
// A handle means something only to the object that created it. Numbers are 64-bit floats, as
// they cross the native interface; texts are UTF-8 bytes that nobody keeps after the call.
class EditorFFI {
 public:
  virtual ~EditorFFI() = default;

  // Lifecycle.
  virtual KoltEditorHandle create(double width, double height) = 0;
  virtual void destroy(KoltEditorHandle h) = 0;
  virtual QWidget* nsview(KoltEditorHandle h) = 0;
  virtual void attachToView(KoltEditorHandle h, QWidget* parentView) = 0;

  // Frames and lines.
  virtual void beginFrame(KoltEditorHandle h) = 0;
  virtual void endFrame(KoltEditorHandle h) = 0;
  virtual void cacheLine(KoltEditorHandle h, double lineNumber, std::string_view text,
                         std::string_view packedTokens) = 0;
  virtual void renderLine(KoltEditorHandle h, double lineNumber, std::string_view text,
                          std::string_view tokensJson, double y) = 0;
  virtual void setViewport(KoltEditorHandle h, double firstLine, double lastLine, double scrollTop,
                           double totalLines, double lineHeight) = 0;
  virtual void clearLineCache(KoltEditorHandle h) = 0;
  virtual double needsLines(KoltEditorHandle h) = 0;
  virtual void invalidate(KoltEditorHandle h) = 0;

  // Cursors and selections.
  virtual void setCursor(KoltEditorHandle h, double x, double y, double style) = 0;
  virtual void setCursors(KoltEditorHandle h, std::string_view cursorsJson) = 0;
  virtual void setSelection(KoltEditorHandle h, std::string_view selectionsJson) = 0;
  virtual void beginSelections(KoltEditorHandle h, double count) = 0;
  virtual void addSelectionRect(KoltEditorHandle h, double x, double y, double width,
                                double height) = 0;

  // Decorations, find highlights, ghost text and line backgrounds.
  virtual void renderDecorations(KoltEditorHandle h, std::string_view decorationsJson) = 0;
  virtual void setFindHighlights(KoltEditorHandle h, std::string_view highlightsJson) = 0;
  virtual void clearFindHighlights(KoltEditorHandle h) = 0;
  virtual void renderGhostText(KoltEditorHandle h, std::string_view text, double x, double y,
                               std::string_view color) = 0;
  virtual void setLineBackground(KoltEditorHandle h, double lineNumber, double r, double g,
                                 double b, double a) = 0;
  virtual void clearLineBackgrounds(KoltEditorHandle h) = 0;

  // Gutter marks.
  virtual void setBreakpoints(KoltEditorHandle h, std::string_view breakpointLines) = 0;
  virtual void setFoldRanges(KoltEditorHandle h, std::string_view foldRangeLines) = 0;
  virtual void setLineDiagnostics(KoltEditorHandle h, std::string_view diagnosticLines) = 0;
  virtual void clearDiagnostics(KoltEditorHandle h) = 0;

  // Colours and the font.
  virtual void setBgColor(KoltEditorHandle h, double r, double g, double b) = 0;
  virtual void setFgColor(KoltEditorHandle h, double r, double g, double b) = 0;
  virtual void setGutterFgColor(KoltEditorHandle h, double r, double g, double b) = 0;
  virtual void setCursorColor(KoltEditorHandle h, double r, double g, double b) = 0;
  virtual void setSelectionColor(KoltEditorHandle h, double r, double g, double b, double a) = 0;
  virtual void setFont(KoltEditorHandle h, std::string_view family, double size) = 0;
  virtual double measureText(KoltEditorHandle h, std::string_view text) = 0;

  // The queue of input events, read by index.
  virtual double pendingEventCount(KoltEditorHandle h) = 0;
  virtual double getEventType(KoltEditorHandle h, double index) = 0;
  virtual double getEventChar(KoltEditorHandle h, double index) = 0;
  virtual double getEventAction(KoltEditorHandle h, double index) = 0;
  virtual double getEventX(KoltEditorHandle h, double index) = 0;
  virtual double getEventY(KoltEditorHandle h, double index) = 0;
  virtual void clearEvents(KoltEditorHandle h) = 0;

  // Sizes, modes and scrolling.
  virtual double getViewWidth(KoltEditorHandle h) = 0;
  virtual double getViewHeight(KoltEditorHandle h) = 0;
  virtual void setGutterWidth(KoltEditorHandle h, double width) = 0;
  virtual void setReadOnly(KoltEditorHandle h, double flag) = 0;
  virtual void setTsMode(KoltEditorHandle h, double flag) = 0;
  virtual void scroll(KoltEditorHandle h, double offset) = 0;
  virtual double getScrollDelta(KoltEditorHandle h) = 0;
  virtual void clearScrollDelta(KoltEditorHandle h) = 0;

  // Platform services and queries.
  virtual void copyToClipboard(KoltEditorHandle h, std::string_view text) = 0;
  virtual double isIos() = 0;
  virtual double pollTouch(KoltEditorHandle h) = 0;
};

// Module set-up in the editor's start-up order; later calls do nothing.
void initNativeFfiBridge();

}  // namespace zanfo::editor::native
