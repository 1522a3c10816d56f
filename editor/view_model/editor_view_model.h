#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/commands/command_args.h"
#include "editor/core/commands/editor_core.h"
#include "editor/core/commands/registry.h"
#include "editor/core/cursor/selection.h"
#include "editor/core/document/document.h"
#include "editor/core/folding/fold_state.h"
#include "editor/core/tokenizer/incremental_token_cache.h"
#include "editor/core/tokenizer/syntax_engine.h"
#include "editor/core/viewport/viewport_manager.h"
#include "editor/view_model/copied_text.h"
#include "editor/view_model/cursor_state.h"
#include "editor/view_model/decorations.h"
#include "editor/view_model/diff_view_model.h"
#include "editor/view_model/direct_tokenizer_state.h"
#include "editor/view_model/fast_undo_history.h"
#include "editor/view_model/find_widget.h"
#include "editor/view_model/ghost_text.h"
#include "editor/view_model/gutter.h"
#include "editor/view_model/input_events.h"
#include "editor/view_model/interval_timers.h"
#include "editor/view_model/line_layout.h"
#include "editor/view_model/line_parts.h"
#include "editor/view_model/line_start_states.h"
#include "editor/view_model/long_line_tokens.h"
#include "editor/view_model/overlays.h"
#include "editor/view_model/rendered_line.h"
#include "editor/view_model/rendered_line_memo.h"

namespace zanfo::editor {

// What a view model takes from its host besides the document: a clock in milliseconds (undo
// merging; the system clock when empty), the timers that blink the caret (none: no blinking) and
// the bounds of the fast path's undo history.
struct EditorViewModelServices {
  std::function<std::int64_t()> clock;
  std::shared_ptr<IntervalTimers> timers;
  FastUndoLimits fastUndoLimits;
};

// The state behind one editor: the document it edits (the host's, shared), the cursors, the undo
// history, the command registry with every command family, folding, find widget, ghost text,
// overlays, diff view, caret blink, gutter, theme and one change listener. Every command runs
// through executeCommand; key, pointer, scroll, size, focus and composition input arrive through
// the on* methods; the host reads each frame back through the getters.
//
// In fast mode the selection commands work on the first cursor alone, and so do the editing
// commands while it is the only one; with several cursors, typing, Enter, Backspace, paste and cut
// act at every cursor, each key one step of the same history, and copy takes a piece of every
// cursor. That history holds the whole text before each step with the cursors and selections
// before and after it, and belongs to this view model, as does the fast path's cursor copy; the
// registry keeps no history of its own in fast mode, so every undo goes through it. Undo brings
// back the cursors as the step found them, redo as it left them. Cursors an edit does not place
// follow the text it moves, or are dropped. Each Escape takes one thing away: the find state,
// then the extra cursors, then the selection.
// Folded lines take no room on screen: pixel rows count only the lines that are shown.
//
// The syntax engine parses the text again before its tokens are next read after an edit, not on
// every edit: a host that colours the lines itself does not pay for a parse per keystroke.
//
// Nothing here catches an error: one raised by a controller, a handler, the syntax engine or the
// listener reaches the caller of the operation.
class EditorViewModel {
 public:
  using Listener = std::function<void()>;
  using Unsubscribe = std::function<void()>;
  using DecorationProvider = std::function<std::vector<LineDecoration>(std::int64_t line)>;
  using FoldStateProvider = std::function<LineFoldState(std::int64_t line)>;

  // No theme: the dark one. No engine: the engine that knows no language. The document must
  // outlive the view model.
  explicit EditorViewModel(EditorDocument& document,
                           const std::optional<EditorTheme>& theme = std::nullopt,
                           std::shared_ptr<SyntaxEngine> syntaxEngine = nullptr,
                           EditorViewModelServices services = {});
  ~EditorViewModel();
  EditorViewModel(const EditorViewModel&) = delete;
  EditorViewModel& operator=(const EditorViewModel&) = delete;

  // --- the object, its providers and its listener ---
  // Sets the base line height from the theme's font size and line height; notifies.
  void setTheme(const EditorTheme& theme);
  // Also the gutter's; does not notify.
  void setCharWidth(double width);
  double getCharWidth() const { return _charWidth; }
  const std::string& getClipboardText() const { return _clipboard.text; }
  void setZorvaMode(bool on) { _zorvaMode = on; }
  bool zorvaMode() const { return _zorvaMode; }
  // Also switches the direct tokens of every view model of the process.
  void setDirectTokens(std::int64_t value) {
    _useDirectTokens = value;
    setZorvaDirectTokens(static_cast<double>(value));
  }
  void setMarkdownMode(std::int64_t value) { _langIsMarkdown = value; }
  void setFenceCache(std::string text) { _fenceCache = std::move(text); }
  // The keyword engine's own tokens of the line; none with any other engine.
  std::vector<LineToken> tokenizeLine(std::int64_t line);
  void setTokenProvider(LineTokenProvider provider) { _tokenProvider = std::move(provider); }
  // A provider fixed to the engine, buffer and theme of this moment.
  void refreshTokenProvider();
  void setDecorationProvider(DecorationProvider provider) {
    _decorationProvider = std::move(provider);
  }
  void setFoldStateProvider(FoldStateProvider provider) {
    _foldStateProvider = std::move(provider);
  }
  const LineTokenProvider& tokenProvider() const { return _tokenProvider; }
  const FoldStateProvider& foldStateProvider() const { return _foldStateProvider; }
  // One listener at a time; the answer removes whatever listener is stored when it is called,
  // and is safe to call after the view model is gone.
  Unsubscribe onChange(Listener listener);
  void notifyChange();
  // For a host that changed the document behind the view model's back.
  void touch() { notifyChange(); }
  // Stops the caret's blink timer; the view model stays usable.
  void destroy() { _cursorBlink.destroy(); }
  const EditorTheme& theme() const { return _theme; }

  // --- after an edit ---
  // Cursors held between clusters of the edited text, line count, parse and fold ranges, ghost
  // text, fast-path cursor, scroll, caret blink, listener, in that order. The parse waits until
  // tokens are read; the fold ranges wait until a fold command or fold mark asks for them, unless a
  // fold exists.
  void afterEdit();
  void updateFoldRanges();
  // Finds the fold ranges again when an edit left them behind (see afterEdit).
  void ensureFoldRanges();
  void _syncZorvaCursor();
  // Brings the syntax engine's per-line tables up to date with the text when an edit left them
  // behind. The token reads of the view model call it; the fold ranges do not need it.
  void ensureParsed();

  // --- commands ---
  // Runs the command: the view model's own (find, replace, find next and previous, escape, fold,
  // unfold, accept ghost text), in fast mode the fast path's, else the registry's. False when no
  // step knows the id.
  bool executeCommand(std::string_view commandId,
                      const std::optional<CommandArgs>& args = std::nullopt);

  // --- keyboard ---
  // The command bound to the key press, or none.
  static std::optional<std::string_view> resolveKeybinding(const KeyEvent& event);
  // The command onKeyDown runs for the key press: its binding, else typing for a key that types
  // itself; none for a key onKeyDown leaves alone.
  static std::optional<std::string_view> commandForKey(const KeyEvent& event);
  // True when the key press ran a command or typed its character.
  bool onKeyDown(const KeyEvent& event);
  void onTextInput(std::string_view text);

  // --- pointer, scroll, size, focus, composition ---
  void onMouseDown(const MouseEvent& event);
  void onMouseMove(const MouseEvent& event);
  void onMouseUp(const MouseEvent&) {}
  void onScroll(const ScrollDelta& delta);
  void onResize(double widthPx, double heightPx);
  void onFocus();
  void onBlur();
  void onCompositionStart() { _cursorBlink.startComposition(); }
  void onCompositionUpdate(std::string text);
  void onCompositionEnd(std::string_view text);
  // The text position under a point of the view; always a position of the text, on a character
  // boundary.
  TextPosition pixelToPosition(double x, double y) const;
  // The same for text laid out by the host with its own gutter and character width, x counted
  // from the view's left edge without horizontal scrolling.
  TextPosition pixelToPosition(double x, double y, double gutter, double charWidth) const;

  // --- what the host reads each frame ---
  // One line per shown line, ascending: coloured by the direct tokenizers while their flag is
  // on, else by the token provider.
  // The state that crosses line ends is kept per line between reads and read again only from
  // the first line an edit touched.
  std::vector<RenderedLine> visibleLines() const;
  // The same lines as shared records: a line that did not change since the last read is the
  // same record, so a host can tell what to send again without comparing texts. Of a long line,
  // a record colours the part around what the view shows (line_parts.h).
  std::vector<RenderedLineRecord> visibleLineRecords() const;
  // The cursor manager's own list.
  const LiveCursorList& cursors() const { return cursorManager.cursors(); }
  ScrollState scrollState() const;
  double gutterWidth() const;
  CursorRenderState cursorRenderState() const { return _cursorBlink.renderState(); }
  const DirectCursorState& directCursor() const { return _directCursor; }
  void setDirectCursorPos(std::int64_t line, std::int64_t col);
  const FastUndoHistory& fastUndoHistory() const { return _fastHistory; }

  // Folding takes hidden lines off the screen: the row of a shown line counts the shown lines
  // above it, and a row beyond the last shown line answers the last one.
  std::int64_t visualRowOf(std::int64_t line) const;
  std::int64_t lineAtVisualRow(std::int64_t row) const;
  // The lines in view, folded ones left out, from the row at the scroll position on, with
  // kViewportOverscanLines rows more on each side; ascending.
  std::vector<std::int64_t> shownLineNumbers() const;
  // The cells a column of a line takes on screen: those of the clusters before it, two for a
  // wide one (base/text_cells.h).
  std::int64_t cellOf(std::int64_t line, std::int64_t column) const;

 private:
  std::int64_t now() const;
  bool runOwnCommand(std::string_view commandId, bool& handled);
  bool runFastPath(std::string_view commandId, const std::optional<CommandArgs>& args,
                   bool& handled);
  bool runRegistryCommand(std::string_view commandId, const std::optional<CommandArgs>& args);
  // With several cursors: runs typing, Enter, Backspace, paste or cut at every cursor and answers
  // true, its result in `result`; false for any other id.
  bool runAtEveryCursor(std::string_view commandId, const std::optional<CommandArgs>& args,
                        bool& result);
  // Runs an edit of every cursor as one step of the fast path's history, then the bookkeeping.
  void editAtEveryCursor(FastEditKind kind, bool lineBreak, const std::function<void()>& edit);
  // Enter at every cursor, each line keeping its own indentation.
  void insertLineAtEveryCursor();
  // In fast mode the fast path's history is the one history: what the registry recorded of an
  // edit goes.
  void forgetRegistryHistory();
  // After a registry edit in fast mode: the cursors it started from.
  CursorList cursorsBeforeRegistryEdit();
  // Escape: drops the cursors after the first one; with one cursor, its selection.
  void dropExtraCursorsOrSelection();
  void applyFolds();
  // The content width of the lines in view, so that a long line can be scrolled to its end.
  void updateScrollWidth();
  // Scrolls sideways as little as keeps the first cursor two cells inside the text area.
  void revealCaretColumn();
  // The parts of long lines the view shows, from the sideways scroll and the view's width.
  LineParts lineParts() const;
  // The same for any position of the text.
  void revealColumn(TextPosition position);
  // A first cursor on a folded line goes to a shown one: past the fold when it came down into it
  // from cameFrom, else to the shown line above, the fold's first line.
  void moveCaretOffHiddenLines(std::int64_t cameFrom);

  // Fast-path bodies; each works on the first cursor.
  bool fastUndo(bool redo);
  bool fastType(const std::optional<CommandArgs>& args);
  bool fastInsertLineAfter();
  bool fastDeleteLeft();
  bool fastSelectWord();
  bool fastSelectLine();
  bool fastSelectAll();
  bool fastCopy();
  // Whether the first cursor selects any text; an anchor at its own position selects none.
  bool hasFastSelection() const;
  // Removes the first cursor's selection, if it has one, leaving the cursor at its start.
  bool removeFastSelection();
  // Inserts the text at the first cursor, which ends behind it without a selection.
  void insertAtFastCursor(std::string_view text);
  // Puts the pair around the first cursor's selection, which then selects the same text.
  void wrapFastSelection(char opening, char closing);
  bool fastCut();
  bool fastPaste(const std::optional<CommandArgs>& args);
  // Whether a paste with these arguments puts in whole lines: a text handed in (the system
  // clipboard's) when it is what the last copy of any editor took as whole lines; without one,
  // when this view model's own last copy took whole lines.
  CopiedShape pastedShape(const std::optional<CommandArgs>& args) const;
  CursorState& fastCursor() const { return *cursorManager.cursors().front(); }
  // Puts back the cursors an undo or redo answers; without any, the first cursor alone stays.
  void restoreCursors(CursorList saved);
  // Records the state before a fast-path edit in the history.
  void recordFastEdit(FastEditKind kind, bool lineBreak);
  // Replaces [offset, offset + deleted) by the inserted text, moving the cursors after the
  // first one with the text and dropping those the edit swallowed.
  void replaceText(std::int64_t offset, std::int64_t deleted, std::string_view inserted);
  void keepOnlyFirstCursor();

 public:
  EditorDocument& document;
  ViewportManager viewport;

 private:
  EditorCore _core;

 public:
  CursorManager& cursorManager;
  UndoManager& undoManager;
  CommandRegistry commandRegistry;
  std::shared_ptr<SyntaxEngine> syntaxEngine;
  IncrementalTokenCache tokenCache;
  FoldState foldState;
  FindWidgetController findWidget;
  GhostTextController ghostText;
  OverlayManager overlays;
  DiffViewModel diffView;

 private:
  CursorBlinkController _cursorBlink;
  GutterRenderer _gutter;
  EditorTheme _theme;
  double _charWidth = 8;
  bool _zorvaMode = false;
  CopiedText _clipboard;
  std::shared_ptr<Listener> _listener = std::make_shared<Listener>();
  LineTokenProvider _tokenProvider;
  DecorationProvider _decorationProvider;
  FoldStateProvider _foldStateProvider;
  std::int64_t _useDirectTokens = 0;
  std::int64_t _langIsMarkdown = 0;
  std::string _fenceCache;
  std::function<std::int64_t()> _clock;
  // An edit changed the text since the engine's last parse.
  bool _parseStale = false;
  // An edit changed the text since the fold ranges were last found, and no fold needed them.
  bool _foldRangesStale = false;
  DirectCursorState _directCursor;
  FastUndoHistory _fastHistory;
  // What visibleLines knows of the lines above the view, and the lines it last made; caches,
  // hence mutable.
  mutable LineStartStateCache _lineStarts;
  mutable RenderedLineMemo _renderedLines;
  mutable LongLineTokens _longLineTokens;
};

// The fast path's module functions for the host. Without a view model they act on the active
// one: the last that was created or gained the focus and still exists; with none, the cursor
// state is the initial one and setting it does nothing.
DirectCursorState getZorvaCursorState();
DirectCursorState getZorvaCursorState(const EditorViewModel& viewModel);
// Places the copy at (line, col) with an empty selection there.
void setZorvaCursorPos(std::int64_t line, std::int64_t col);
void setZorvaCursorPos(EditorViewModel& viewModel, std::int64_t line, std::int64_t col);
// The text of the last fast-path copy or cut of any editor, "" before the first.
std::string getZorvaClipboard();
// The editor the functions above act on without one, or none.
EditorViewModel* activeEditorViewModel();

// Module set-up in the editor's start-up order: the shared copied text starts empty. Later calls
// do nothing.
void initViewModelEditorViewModel();
// Tests only: back to the state of a new process.
void resetViewModelEditorViewModel();

}  // namespace zanfo::editor
