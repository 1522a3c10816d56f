// Zanfo's code editor beside two peers on the same pretty-printed JSON document: QScintilla with
// its JSON lexer (and line numbers) and Qt's QPlainTextEdit, both in the system's fixed font at
// 13 px. Each editor runs in a child process of its own (a fresh heap for its memory figure), in
// a window of 1000 x 700, driven through the event loop with real QKeyEvents; Zanfo's editor is
// the application's widget, made as the document editor makes it (font size 13) and polled by
// the run loop's own service timer. Measured per editor, with one key at a time and a pause of
// 0 to 16 ms (the same seeded sequence for every editor) before each key:
//   load         creating the editor with the text to its first painted frame; and the resident
//                memory it added (the source text released), counter unit MB
//   key near the start, key at the end
//                200 keys (x, then Backspace) at the end of the second line and at the end of
//                the text, each from its event to the end of the paint that shows it
//   first key    the first of the keys near the start, the first change after opening, and
//                its time over their median
//   jump to end  the key to the document's end (Ctrl+Down for Zanfo, Ctrl+End for the peers)
//                right after the keys near the start, to the end of the paint that shows the end
//   PageDown     from 200 pages above the end (200 PageUp at once) down to the
//                end, each PageDown to the end of the paint that shows the caret's new page
//   key at the top, key above a fold
//                200 keys on an empty first line put above the document, then as many with
//                the document's block folded under it (Ctrl+Shift+[ for Zanfo, foldLine for
//                QScintilla): a key beside a fold over all the document's lines but two;
//                QPlainTextEdit folds nothing and has no such figures
//   adding cursors
//                a cursor on every line below the first, 100 key presses at a time
//                (Ctrl+Alt+Down for Zanfo, Alt+Shift+Down, which extends a rectangle of carets
//                line by line, for QScintilla), each batch from its first key to the paint that
//                shows the last: the cost of one addition at 200, 2,000 and 20,000 cursors, and
//                the time the first 10,000 and the next 10,000 took; QPlainTextEdit has one
//                cursor and no such figures
// An editor whose frames are slow stops a phase after 30 s (adding cursors: 300 s); the counter
// *_frames says how many keys it took. Each row's time is Zanfo's figure; the counters are each
// editor's figure and Zanfo's over each peer's (x_qsci, x_plain), the peers being the baselines of
// the same run.
//
// One command per size in MB (1, 10 and 50 make 1x, 10x and 50x), from a Release build:
//   build/release/bench/app/editor_peer_bench 1
//   build/release/bench/app/editor_peer_bench 10
//   build/release/bench/app/editor_peer_bench 50      (a few minutes, most of them QScintilla's)
// A second argument "comment" puts a block comment over the document's first lines, so that
// every line's colours depend on whether the lines above it open or close one:
//   build/release/bench/app/editor_peer_bench 50 comment
// With DISPLAY unset it draws offscreen; to draw on an X server set DISPLAY (inside
// scripts/with-test-session: DISPLAY=$ZANFO_TEST_DISPLAY). QScintilla is a benchmark-only
// dependency: this program is the only one that links it, and it is built only where its
// package is installed.
#include <Qsci/qscilexerjson.h>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/module_setup.h"
#include "bench/headless_platform.h"
#include "child_process.h"
#include "editor/zorva/widget.h"
#include "event_loop_timing.h"
#include "resident_memory.h"
#include "runtime/run_loop.h"
#include "stored_document.h"

namespace zanfo::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 700;
constexpr int kFontPixels = 13;
constexpr int kKeys = 200;
constexpr int kPagesAboveEnd = 200;
constexpr double kFrameMs = 16;
// A phase of keys stops early once it has taken this long, so that a slow editor's run ends.
constexpr double kPhaseBudgetMs = 30'000;
// A key whose frame has not come by then counts with this time.
constexpr int kFrameDeadlineMs = 20'000;

// Spans the document's first lines, so the second line (where the keys near the start go) lies
// inside it.
constexpr std::string_view kBlockCommentAtTheTop =
    "/* An order as the warehouse exported it:\n"
    "   every line below is the stored document,\n"
    "   laid out as the document editor shows it. */\n";
// The command-line word that asks for it.
constexpr const char* kCommentArgument = "comment";

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void postKey(QWidget* target, Qt::Key key, const QString& text = {},
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The system's fixed font, kFontPixels high on this screen. Given in points: QScintilla takes a
// font's point size, which a font sized in pixels does not have, and then draws its text at a
// few pixels, many more lines to a frame than the other editors show.
QFont benchFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dotsPerInch = screen != nullptr ? screen->logicalDotsPerInchY() : 96;
  font.setPointSizeF(kFontPixels * 72 / dotsPerInch);
  return font;
}

// What a frame must show for a key to count as painted: the text's length, the first line in
// view and the caret's line, of which every key and page move of the bench changes one.
struct Shown {
  std::int64_t length = 0;
  std::int64_t firstLine = 0;
  std::int64_t caretLine = 0;
  bool operator==(const Shown&) const = default;
};

// A key with the modifiers held for it.
struct KeyChord {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// One editor under test, as the bench drives it.
class BenchedEditor {
 public:
  virtual ~BenchedEditor() = default;
  // The keys that move the caret to the document's start and end.
  virtual KeyChord documentStartKey() { return {Qt::Key_Home, Qt::ControlModifier}; }
  virtual KeyChord documentEndKey() { return {Qt::Key_End, Qt::ControlModifier}; }
  // Creates the editor in `slot` with the text, taken over where the editor's interface lets it.
  virtual void load(QWidget* slot, std::string text) = 0;
  // The widget that takes the keys; its paints (and its children's) are the editor's frames.
  virtual QWidget* view() = 0;
  virtual Shown shown() = 0;
  // Whether the last line is in view.
  virtual bool atEnd() = 0;

  // Folding and several cursors, where the editor has them.
  virtual bool folds() { return false; }
  // Folds, or unfolds, the block that starts on the second line; the caret is on the first.
  virtual void toggleFoldOfSecondLine() {}
  // The lines folding leaves on screen.
  virtual std::int64_t shownLines() { return 0; }
  virtual bool addsCursors() { return false; }
  // The key press that adds a cursor on the line below the last one.
  virtual void postAddCursorBelow() {}
  virtual std::int64_t cursorCount() { return 1; }
};

class ZanfoEditor final : public BenchedEditor {
 public:
  ZanfoEditor() {
    app::setUpEditorModules();
    // The application's run loop: its service timer drives the editors' poll interval.
    runtime::startServiceTimer();
  }

  // Ctrl+Home and Ctrl+End act as Home and End in Zanfo's editor.
  KeyChord documentStartKey() override { return {Qt::Key_Up, Qt::ControlModifier}; }
  KeyChord documentEndKey() override { return {Qt::Key_Down, Qt::ControlModifier}; }

  void load(QWidget* slot, std::string text) override {
    editor::zorva::EditorOptions options;
    options.content = std::move(text);
    options.language = "json";
    options.theme = "dark";
    options.fontSize = kFontPixels;
    options.fontFamily = "Menlo";
    widget_ = std::make_unique<editor::zorva::KoltCodeEditorWidget>(kWindowWidth, kWindowHeight,
                                                                    std::move(options));
    slot->layout()->addWidget(widget_->widget());
  }
  QWidget* view() override { return widget_->widget(); }
  Shown shown() override {
    editor::zorva::Editor& editor = widget_->editor();
    return {editor.document().buffer.getLength(), editor.getViewportRange().startLine,
            editor.getCursorLine()};
  }
  bool atEnd() override {
    editor::zorva::Editor& editor = widget_->editor();
    return editor.getViewportRange().endLine >= editor.document().buffer.getLineCount();
  }

  bool folds() override { return true; }
  // Control-Shift-[ and ], as a US keyboard makes them, on the caret's line.
  void toggleFoldOfSecondLine() override {
    const bool folded = widget_->editor().viewModel().foldState.foldedCount() > 0;
    postKey(widget_->widget(), Qt::Key_Down);
    postKey(widget_->widget(), folded ? Qt::Key_BraceRight : Qt::Key_BraceLeft, {},
            Qt::ControlModifier | Qt::ShiftModifier);
    postKey(widget_->widget(), Qt::Key_Up);
  }
  std::int64_t shownLines() override {
    editor::zorva::Editor& editor = widget_->editor();
    return editor.document().buffer.getLineCount() -
           static_cast<std::int64_t>(editor.viewModel().viewport.hiddenLines().size());
  }
  bool addsCursors() override { return true; }
  void postAddCursorBelow() override {
    postKey(widget_->widget(), Qt::Key_Down, {}, Qt::ControlModifier | Qt::AltModifier);
  }
  std::int64_t cursorCount() override {
    // Read only: taking the list for changing would make the next key look at every cursor.
    return static_cast<std::int64_t>(
        widget_->editor().viewModel().cursorManager.readCursors().size());
  }

 private:
  std::unique_ptr<editor::zorva::KoltCodeEditorWidget> widget_;
};

class QScintillaEditor final : public BenchedEditor {
 public:
  void load(QWidget* slot, std::string text) override {
    editor_ = new QsciScintilla(slot);
    auto* lexer = new QsciLexerJSON(editor_);
    lexer->setDefaultFont(benchFont());
    lexer->setFont(benchFont());  // every style of the lexer
    editor_->setLexer(lexer);
    editor_->setMarginsFont(benchFont());
    // A gutter of line numbers, as Zanfo's editor shows.
    editor_->setMarginLineNumbers(0, true);
    editor_->setMarginWidth(0, QStringLiteral("00000000"));
    // Fold marks in a margin of their own, as editors that fold show them.
    editor_->setFolding(QsciScintilla::BoxedTreeFoldStyle);
    editor_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    slot->layout()->addWidget(editor_);
  }
  QWidget* view() override { return editor_; }
  Shown shown() override {
    int line = 0;
    int index = 0;
    editor_->getCursorPosition(&line, &index);
    return {editor_->length(), editor_->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE),
            line};
  }
  bool atEnd() override {
    const long first = editor_->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = editor_->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    return first + onScreen >= editor_->lines();
  }

  bool folds() override { return true; }
  // QScintilla binds no key to folding.
  void toggleFoldOfSecondLine() override { editor_->foldLine(1); }
  std::int64_t shownLines() override {
    return editor_->SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE,
                                  static_cast<unsigned long>(editor_->lines()));
  }
  bool addsCursors() override { return true; }
  void postAddCursorBelow() override {
    postKey(editor_, Qt::Key_Down, {}, Qt::AltModifier | Qt::ShiftModifier);
  }
  std::int64_t cursorCount() override {
    return editor_->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS);
  }

 private:
  QsciScintilla* editor_ = nullptr;
};

class PlainTextEditor final : public BenchedEditor {
 public:
  void load(QWidget* slot, std::string text) override {
    editor_ = new QPlainTextEdit(slot);
    editor_->setFont(benchFont());
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    slot->layout()->addWidget(editor_);
  }
  QWidget* view() override { return editor_; }
  Shown shown() override {
    return {editor_->document()->characterCount(), editor_->verticalScrollBar()->value(),
            editor_->textCursor().blockNumber()};
  }
  bool atEnd() override {
    const QScrollBar* bar = editor_->verticalScrollBar();
    return bar->value() >= bar->maximum();
  }

 private:
  QPlainTextEdit* editor_ = nullptr;
};

// Tells when a paint of the watched widget, or of a widget inside it, has ended.
class FrameWatchingApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    const bool frame =
        event->type() == QEvent::Paint && watched != nullptr && receiver->isWidgetType() &&
        (receiver == watched || watched->isAncestorOf(static_cast<QWidget*>(receiver)));
    const bool handled = QApplication::notify(receiver, event);
    if (frame && onFrame) onFrame();
    return handled;
  }

  QWidget* watched = nullptr;
  std::function<void()> onFrame;
};

FrameWatchingApplication& application() {
  return *static_cast<FrameWatchingApplication*>(QCoreApplication::instance());
}

// Runs the event loop from `start` until a frame has ended whose state `done` accepts; answers
// the time from `start` to the end of that frame, nothing when none came before the deadline.
std::optional<double> untilFrame(Clock::time_point start, const std::function<bool()>& done) {
  QEventLoop loop;
  std::optional<Clock::time_point> painted;
  application().onFrame = [&] {
    if (painted || !done()) return;
    painted = Clock::now();
    loop.quit();
  };
  QTimer::singleShot(kFrameDeadlineMs, &loop, &QEventLoop::quit);
  loop.exec();
  application().onFrame = nullptr;
  if (!painted) return std::nullopt;
  return msBetween(start, *painted);
}

void postKey(QWidget* target, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers) {
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

// A key through the event loop, timed to the end of the first frame that shows its effect.
std::optional<double> keyToFrame(BenchedEditor& editor, Qt::Key key, const QString& text = {},
                                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const Shown before = editor.shown();
  const Clock::time_point start = Clock::now();
  postKey(editor.view(), key, text, modifiers);
  return untilFrame(start, [&] { return !(editor.shown() == before); });
}

// Runs the event loop until what the editor shows has stopped changing.
void settle(BenchedEditor& editor) {
  Shown before;
  do {
    before = editor.shown();
    runEventLoopFor(100);
  } while (!(editor.shown() == before));
}

// Keys whose frames the bench does not time (they may show no change), queued at once.
void keysAndSettle(BenchedEditor& editor, Qt::Key key, int times = 1,
                   Qt::KeyboardModifiers modifiers = {}) {
  for (int i = 0; i < times; ++i)
    postKey(editor.view(), key, {}, modifiers);
  settle(editor);
}

void toDocumentStart(BenchedEditor& editor) {
  const KeyChord toTheStart = editor.documentStartKey();
  keysAndSettle(editor, toTheStart.key, 1, toTheStart.modifiers);
}

struct Times {
  std::vector<double> ms;

  double median() const { return medianOf(ms); }
  double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
  double overFrame() const {
    return static_cast<double>(
        std::count_if(ms.begin(), ms.end(), [](double t) { return t > kFrameMs; }));
  }
};

// Whether a phase that started at `start` has used up its time.
bool pastBudget(Clock::time_point start) {
  return msBetween(start, Clock::now()) > kPhaseBudgetMs;
}

// 200 keys, x and Backspace by turns, each after a pause the seeded sequence gives; fewer (whole
// pairs) when the editor's frames use up the phase's time first.
Times typeKeys(BenchedEditor& editor, std::mt19937& pauses) {
  Times times;
  std::uniform_real_distribution<double> pause(0, kFrameMs);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kKeys && !(i % 2 == 0 && pastBudget(start)); ++i) {
    runEventLoopFor(pause(pauses));
    const std::optional<double> taken = i % 2 == 0
                                            ? keyToFrame(editor, Qt::Key_X, QStringLiteral("x"))
                                            : keyToFrame(editor, Qt::Key_Backspace);
    times.ms.push_back(taken.value_or(kFrameDeadlineMs));
  }
  return times;
}

using Figures = std::map<std::string, double>;

void addTimes(Figures& figures, const std::string& name, const Times& times) {
  figures[name + "_median_ms"] = times.median();
  figures[name + "_max_ms"] = times.max();
  figures[name + "_over_16ms"] = times.overFrame();
  figures[name + "_frames"] = static_cast<double>(times.ms.size());
}

// The first key after opening, beside the median of the keys typed after it at the same place:
// a first change that has to copy or move the whole text shows here and nowhere else.
void addFirstKey(Figures& figures, const Times& keysNearTheStart) {
  if (keysNearTheStart.ms.empty()) return;
  const double first = keysNearTheStart.ms.front();
  figures["first_key_ms"] = first;
  figures["first_key_over_median"] = first / keysNearTheStart.median();
}

// The key to the document's end right after typing near the start, to the end of the frame that
// shows the end: the colouring of the last lines must not have to read every line above them
// again.
void measureJumpToTheEnd(BenchedEditor& editor, Figures& figures) {
  const KeyChord toTheEnd = editor.documentEndKey();
  figures["jump_to_end_ms"] =
      keyToFrame(editor, toTheEnd.key, {}, toTheEnd.modifiers).value_or(kFrameDeadlineMs);
  settle(editor);
}

std::unique_ptr<BenchedEditor> editorNamed(const std::string& name) {
  if (name == "zanfo") return std::make_unique<ZanfoEditor>();
  if (name == "qsci") return std::make_unique<QScintillaEditor>();
  if (name == "plain") return std::make_unique<PlainTextEditor>();
  return nullptr;
}

// --- folding and several cursors ---

constexpr int kCursorBatch = 100;
constexpr std::int64_t kMostCursors = 20'000;
constexpr double kCursorPhaseBudgetMs = 300'000;

// Keys on an empty line above the document, then the same keys with the document's block folded
// under that line. Typed on the fold's own first line, QScintilla would open the fold at the
// first key. Afterwards the fold is opened and the line removed.
void measureTypingBesideAFold(BenchedEditor& editor, Figures& figures, std::mt19937& pauses) {
  if (!editor.folds()) return;
  toDocumentStart(editor);
  keysAndSettle(editor, Qt::Key_Return);
  keysAndSettle(editor, Qt::Key_Up);
  addTimes(figures, "key_top", typeKeys(editor, pauses));
  editor.toggleFoldOfSecondLine();
  settle(editor);
  figures["fold_shown_lines"] = static_cast<double>(editor.shownLines());
  addTimes(figures, "key_fold", typeKeys(editor, pauses));
  figures["fold_shown_lines_after_keys"] = static_cast<double>(editor.shownLines());
  editor.toggleFoldOfSecondLine();
  settle(editor);
  keysAndSettle(editor, Qt::Key_Delete);
}

// Cursors added one line further down by key presses, kCursorBatch at a time, each batch timed
// from its first key to the end of the first paint after its last one took effect.
void measureAddingCursors(BenchedEditor& editor, Figures& figures, std::int64_t lineCount) {
  if (!editor.addsCursors()) return;
  toDocumentStart(editor);
  const std::int64_t most = std::min(kMostCursors, lineCount);
  std::map<std::int64_t, double> perAddAt;  // the cursors after a batch -> ms per addition
  double firstHalfMs = 0;
  double secondHalfMs = 0;
  const Clock::time_point phaseStart = Clock::now();
  while (editor.cursorCount() < most &&
         msBetween(phaseStart, Clock::now()) < kCursorPhaseBudgetMs) {
    const std::int64_t before = editor.cursorCount();
    const std::int64_t target = std::min(most, (before / kCursorBatch + 1) * kCursorBatch);
    const Clock::time_point start = Clock::now();
    for (std::int64_t i = before; i < target; ++i)
      editor.postAddCursorBelow();
    const std::optional<double> taken =
        untilFrame(start, [&] { return editor.cursorCount() >= target; });
    if (!taken) break;  // the keys added no cursor
    (target <= most / 2 ? firstHalfMs : secondHalfMs) += *taken;
    perAddAt[target] = *taken / static_cast<double>(target - before);
  }
  const auto perAdd = [&](std::int64_t count) {
    const auto found = perAddAt.find(count);
    return found == perAddAt.end() ? std::nan("") : found->second;
  };
  figures["cursors_added"] = static_cast<double>(editor.cursorCount());
  figures["add_cursor_at_200_ms"] = perAdd(200);
  figures["add_cursor_at_2000_ms"] = perAdd(2'000);
  figures["add_cursor_at_20000_ms"] = perAdd(20'000);
  figures["add_cursors_first_half_ms"] = firstHalfMs;
  figures["add_cursors_second_half_ms"] = secondHalfMs;
  keysAndSettle(editor, Qt::Key_Escape);
}

// One editor's whole run, in a child process; prints "figure value" lines.
int runOneEditor(int argc, char** argv, const std::string& name, std::int64_t megabytes,
                 bool commentAtTheTop) {
  drawOffscreenWithoutDisplay();
  FrameWatchingApplication app(argc, argv);
  std::unique_ptr<BenchedEditor> editor = editorNamed(name);
  if (!editor) return 2;

  QWidget window;
  window.resize(kWindowWidth, kWindowHeight);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  window.show();
  runEventLoopFor(200);
  const double residentBefore = residentBytes();

  Figures figures;
  {
    std::string text = prettyDocumentOfBytes(megabytes * 1024 * 1024);
    if (commentAtTheTop) text.insert(0, kBlockCommentAtTheTop);
    figures["text_MB"] = static_cast<double>(text.size()) / (1024 * 1024);
    figures["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n') + 1);
    const Clock::time_point start = Clock::now();
    editor->load(&window, std::move(text));
    application().watched = editor->view();
    figures["load_ms"] = untilFrame(start, [] { return true; }).value_or(kFrameDeadlineMs);
  }
  editor->view()->setFocus();
  window.activateWindow();
  runEventLoopFor(500);
  figures["load_rss_MB"] = (residentBytes() - residentBefore) / (1024 * 1024);

  std::mt19937 pauses(30);
  // Near the start: the end of the second line.
  toDocumentStart(*editor);
  keysAndSettle(*editor, Qt::Key_Down);
  keysAndSettle(*editor, Qt::Key_End);
  const Times keysNearTheStart = typeKeys(*editor, pauses);
  addTimes(figures, "key_start", keysNearTheStart);
  addFirstKey(figures, keysNearTheStart);
  measureJumpToTheEnd(*editor, figures);
  addTimes(figures, "key_end", typeKeys(*editor, pauses));

  // 200 pages above the end, the keys queued at once: getting there is not timed.
  keysAndSettle(*editor, Qt::Key_PageUp, kPagesAboveEnd);
  Times pageDown;
  const Clock::time_point pagingStart = Clock::now();
  while (!editor->atEnd() && pageDown.ms.size() < 4 * kPagesAboveEnd && !pastBudget(pagingStart)) {
    const std::optional<double> taken = keyToFrame(*editor, Qt::Key_PageDown);
    if (!taken) break;  // nothing moved: the end is in view
    pageDown.ms.push_back(*taken);
  }
  addTimes(figures, "page_down", pageDown);

  measureTypingBesideAFold(*editor, figures, pauses);
  measureAddingCursors(*editor, figures, static_cast<std::int64_t>(figures["lines"]));

  for (const auto& [figure, value] : figures)
    std::printf("%s %.6f\n", figure.c_str(), value);
  std::fflush(stdout);
  // The editors and their documents need no orderly teardown.
  std::_Exit(0);
}

// The figures of one editor, from its child process.
Figures measureInChild(const std::string& self, const std::string& name, std::int64_t megabytes,
                       bool commentAtTheTop) {
  std::vector<std::string> args = {self, "--editor=" + name, std::to_string(megabytes)};
  if (commentAtTheTop) args.push_back(kCommentArgument);
  const Child child = spawnChild(args, /*captureOutput=*/true);
  Figures figures;
  std::array<char, 256> line{};
  while (std::fgets(line.data(), line.size(), child.output) != nullptr) {
    std::array<char, 128> figure{};
    double value = 0;
    if (std::sscanf(line.data(), "%127s %lf", figure.data(), &value) == 2)
      figures[figure.data()] = value;
  }
  std::fclose(child.output);
  int status = 0;
  waitpid(child.pid, &status, 0);
  if (figures.empty()) std::fprintf(stderr, "the %s run gave no figures\n", name.c_str());
  return figures;
}

// One row: Zanfo's figure as its time, every editor's figure and Zanfo's over each peer's.
void registerRow(const std::string& figure, const std::map<std::string, Figures>& byEditor) {
  benchmark::RegisterBenchmark(
      ("BM_" + figure).c_str(),
      [figure, byEditor](benchmark::State& state) {
        auto valueOf = [&](const std::string& editor) {
          const Figures& figures = byEditor.at(editor);
          const auto found = figures.find(figure);
          return found == figures.end() ? std::nan("") : found->second;
        };
        const double zanfo = valueOf("zanfo");
        for (auto _ : state)
          state.SetIterationTime(figure.ends_with("_ms") ? zanfo / 1000 : 0);
        state.counters["zanfo"] = zanfo;
        state.counters["qsci"] = valueOf("qsci");
        state.counters["plain"] = valueOf("plain");
        state.counters["x_qsci"] = zanfo / valueOf("qsci");
        state.counters["x_plain"] = zanfo / valueOf("plain");
      })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace zanfo::bench

int main(int argc, char** argv) {
  using namespace zanfo::bench;
  if (argc >= 3 && std::strncmp(argv[1], "--editor=", 9) == 0)
    return runOneEditor(argc, argv, argv[1] + 9, std::stoll(argv[2]),
                        argc >= 4 && argv[3] == std::string_view(kCommentArgument));

  benchmark::Initialize(&argc, argv);
  const std::int64_t megabytes = argc >= 2 ? std::stoll(argv[1]) : 1;
  const bool commentAtTheTop = argc >= 3 && argv[2] == std::string_view(kCommentArgument);
  std::map<std::string, Figures> byEditor;
  for (const char* name : {"zanfo", "qsci", "plain"})
    byEditor[name] = measureInChild("/proc/self/exe", name, megabytes, commentAtTheTop);
  benchmark::AddCustomContext("document_MB", std::to_string(megabytes));
  benchmark::AddCustomContext("block_comment_at_the_top", commentAtTheTop ? "yes" : "no");
  for (const char* figure :
       {"load_ms", "load_rss_MB", "key_start_median_ms", "key_start_max_ms", "key_start_over_16ms",
        "key_start_frames", "key_end_median_ms", "key_end_max_ms", "key_end_over_16ms",
        "key_end_frames", "page_down_median_ms", "page_down_max_ms", "page_down_over_16ms",
        "page_down_frames"})
    registerRow(figure, byEditor);
  for (const char* figure :
       {"first_key_ms", "first_key_over_median", "jump_to_end_ms", "lines", "key_top_median_ms",
        "key_top_max_ms", "key_top_frames", "fold_shown_lines", "fold_shown_lines_after_keys",
        "key_fold_median_ms", "key_fold_max_ms", "key_fold_over_16ms", "key_fold_frames",
        "cursors_added", "add_cursor_at_200_ms", "add_cursor_at_2000_ms", "add_cursor_at_20000_ms",
        "add_cursors_first_half_ms", "add_cursors_second_half_ms"})
    registerRow(figure, byEditor);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
