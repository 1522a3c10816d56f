#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/native/ffi_bridge.h"
#include "editor/native/frame_source.h"

namespace zanfo::editor::native {

// The font a coordinator asks the native view for.
struct NativeRenderConfig {
  std::string fontFamily = "Menlo";
  double fontSize = 14;
};

// Turns one editor's state into frames for one native view: begin the frame, the persistent
// decorations, each visible line the view does not hold yet as it is now (of a long line, the
// part of it the source hands out, with where it stands: "P:" of PackedTokens), the folded lines
// and the sideways offset when they changed, the viewport, the cursors, the selection rectangles
// when they changed, the ghost text, end the frame.
//
// Every length of a frame uses the source's one line height and its rows, which folded lines
// do not take, and every column in the cells its characters take, moved left by the sideways
// offset: so lines, cursors and selections land where the editor scrolls and hit-tests, and
// where the view draws each glyph. The view empties its cursors at every frame's begin, so every
// frame sends them; its lines, folds, offset and selections stay, so those are sent only when
// they changed.
class NativeRenderCoordinator {
 public:
  // The view keeps every line it is sent. From this many on, the next frame empties the view's
  // cache and the record of what was sent and sends the lines in view again, so that memory and the
  // cost of a frame do not grow with the distance scrolled through a long document.
  static constexpr std::size_t kMaxCachedLines = 4096;

  NativeRenderCoordinator(std::shared_ptr<EditorFFI> ffi, NativeRenderConfig config);
  ~NativeRenderCoordinator();
  NativeRenderCoordinator(const NativeRenderCoordinator&) = delete;
  NativeRenderCoordinator& operator=(const NativeRenderCoordinator&) = delete;

  KoltEditorHandle handle() const { return handle_; }
  double charWidth() const { return charWidth_; }
  const NativeRenderConfig& config() const { return config_; }

  // Binds the view; nothing is sent.
  void setHandle(KoltEditorHandle handle) { handle_ = handle; }
  // Makes a view of its own, after destroying the one it holds: the configured font is set and
  // the width of "M" becomes the character width. Nothing is rendered; answers the handle.
  KoltEditorHandle create(double width, double height);
  // The character width, as given; the attached editor is not told.
  void setCharWidthDirect(double width) { charWidth_ = width; }
  // Renders from then on after every change the source reports, and once now. The source
  // outlives the attachment (detach before destroying it).
  void attach(FrameSource& source);
  void detach();
  // Detaches and destroys the view; the caches are emptied, so a view bound later gets every
  // line.
  void destroy();

  // One frame; nothing without a view or a source.
  void render();
  // Forgets what was sent, asks the view to redraw and renders a frame.
  void invalidate();
  // Forgets the lines sent; for a caller that emptied the view's line cache.
  void clearLineCache() { sentLines_.clear(); }
  // The view's font; the width of "M" becomes the character width of the source.
  void setFont(std::string family, double size);

  // The width of the text in the view's font; without a view, its bytes times the character
  // width.
  double measureText(std::string_view text) const;
  // The width of the text in that view's font; 0 for the empty text, without asking.
  double measureTextWidth(KoltEditorHandle handle, std::string_view text) const;

  // Where a frame puts a line's top, in view pixels: the rows folding leaves before it, of the
  // attached editor's line height (one and a half times the font size while none is attached),
  // scrolled by scrollTop.
  double computeYOffset(std::int64_t line, double scrollTop) const;
  // Where a frame puts a cursor's left edge: its column in the editor's character cells, after
  // the gutter, moved left by the sideways offset. The handle does not enter it.
  double computeCursorX(KoltEditorHandle handle, const FramePosition& cursor,
                        FrameSource& source) const;

  // The steps of a frame after its lines, each on its own: the cursors (every frame, since the
  // view empties them at its begin), the selection rectangles (when they changed since last
  // sent) and the ghost text at the first cursor. On their own they cover every line; in a
  // frame, the lines it sends.
  void renderCursors(KoltEditorHandle handle, FrameSource& source);
  void renderSelections(KoltEditorHandle handle, FrameSource& source);
  void renderGhostText(KoltEditorHandle handle, FrameSource& source);

 private:
  // Where a frame places things, read from the source once per frame.
  struct Placement {
    FrameSource* source = nullptr;
    double scrollTop = 0;
    double scrollLeft = 0;
    double lineHeight = 0;
    double charWidth = 0;
    double gutter = 0;
    const HiddenLines* hidden = nullptr;
  };

  // The lines a frame sends, first to last; a frame sends the cursors and selection rectangles
  // of these lines only. Empty when first > last.
  struct LineSpan {
    std::int64_t first = 0;
    std::int64_t last = -1;
  };

  Placement placementOf(FrameSource& source) const;
  // Every line of the source.
  static LineSpan wholeText(FrameSource& source);
  // The left edge of a column and the top of a line, in view pixels.
  double columnX(const Placement& at, std::int64_t line, std::int64_t column) const;
  double lineTop(const Placement& at, std::int64_t line) const;

  void sendLine(const RenderedLineRecord& line);
  void sendHiddenLines(const HiddenLines& hidden);
  void sendScrollLeft(double scrollLeft);
  void sendCursors(KoltEditorHandle handle, const Placement& at, LineSpan span);
  void sendSelections(KoltEditorHandle handle, const Placement& at, LineSpan span);
  void sendGhostText(KoltEditorHandle handle, const Placement& at);

  std::shared_ptr<EditorFFI> ffi_;
  NativeRenderConfig config_;
  KoltEditorHandle handle_ = KoltEditorHandle::None;
  double charWidth_ = 8;
  FrameSource* source_ = nullptr;
  std::function<void()> unsubscribe_;
  std::string lastSelectionKey_;
  // The lines the view holds, as they were sent.
  std::unordered_map<std::int64_t, RenderedLineRecord> sentLines_;
  std::string packed_;
  // What the view was last told of the folds and the sideways offset; a new view starts with
  // neither.
  HiddenLines sentHidden_;
  double sentScrollLeft_ = 0;
  // Counts the changes of the folds, for the selection key.
  std::uint64_t foldChanges_ = 0;
};

// Module set-up in the editor's start-up order; later calls do nothing.
void initNativeRenderCoordinator();

}  // namespace zanfo::editor::native
