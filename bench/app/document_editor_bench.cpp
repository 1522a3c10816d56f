// The document editor with the real code editor and its native view offscreen, driven as a user
// drives it, on one document of 0.1, 1 and 10 MB (1x, 10x, 100x), each figure against a baseline
// timed by turns in the same iterations (counters baseline_ms or baseline_us, x_baseline):
//   "Edit" pressed to the first painted frame   against pretty-printing the same document
//   one typed key, its poll tick and its paint  against the same on a document of 1 KB
//   scrolling from the top to the end, one wheel step, poll tick and paint a frame
//                                               against painting an unchanged frame
// Each frame's worst time is the counter max_ms, the frames longer than 16 ms over_16ms. And the
// resident memory that opening a document of 1, 10 and 50 MB adds, against the document's size
// (counters MB and x_document). Run the Release build.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/module_setup.h"
#include "editor/zorva/editor_module_state.h"
#include "editor/zorva/widget.h"
#include "minimal_workspace.h"
#include "resident_memory.h"
#include "runtime/run_loop_interval_timers.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/workspace/document_id.h"
#include "screens/workspace/format_json.h"
#include "screens/workspace/result_list.h"
#include "shell_state/module_state.h"
#include "stored_document.h"
#include "ui/ui.h"

namespace zanfo::bench {
namespace {

using Clock = std::chrono::steady_clock;

// One frame at 60 frames a second.
constexpr double kFrameMs = 16;
namespace de = document_editor;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The workspace shown offscreen at the starting window size with one result card, the editor's
// modules set up and the document editor installed.
class Workspace {
 public:
  Workspace() {
    shell_state::initModuleState(shell_state::SystemQueries{4, [] { return 0; }, [] { return 0; }});
    app::setUpEditorModules();
    de::installDocumentEditorOperations();
    root_ = test_support::buildMinimalWorkspaceWidgets(1100, 750);
    root_->show();
    settle();
  }
  ~Workspace() {
    de::closeDocumentEditor();
    root_.reset();
    settle();
  }

  void showCardOf(const std::string& document) {
    workspace::renderResults("[" + document + "]");
    settle();
    const ui::Widget actions = ui::childrenOf(workspace::documentCardAt(0)).at(0);
    edit_ = ui::childrenOf(actions).at(5);
  }

  // "Edit" pressed, laid out, the first poll tick's frame drawn and the window painted.
  void openAndPaint() {
    qobject_cast<QAbstractButton*>(edit_.data())->click();
    QCoreApplication::sendPostedEvents();  // the layout gives the editor its size
    paintFrame();
  }

  void close() {
    de::closeDocumentEditor();
    settle();
  }

  // One tick of the poll loop, then the paint it asked for, done now.
  void paintFrame() {
    editor::zorva::onPollTimer();
    root_->repaint();
  }

  static QWidget* view() { return de::openDocumentEditorWidget()->widget(); }
  static editor::zorva::Editor& editor() { return de::openDocumentEditorWidget()->editor(); }

  static void key(Qt::Key key, const QString& text = {},
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(view(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(view(), &release);
  }

  static void wheel(double pixels) {
    const QPointF at(view()->width() / 2.0, view()->height() / 2.0);
    QWheelEvent event(at, view()->mapToGlobal(at), QPoint(0, static_cast<int>(-pixels)),
                      QPoint(0, static_cast<int>(-pixels / 100 * 120)), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view(), &event);
  }

 private:
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  std::unique_ptr<QWidget> root_;
  ui::Widget edit_;
};

std::int64_t bytesOf(const benchmark::State& state) {
  return state.range(0) * 1024 * 1024 / 10;  // tenths of a megabyte
}

void BM_EditToFirstFrame(benchmark::State& state) {
  const std::string document = storedDocumentOfBytes(bytesOf(state));
  Workspace workspace;
  workspace.showCardOf(document);
  double baseline = 0;
  double subject = 0;
  double worst = 0;
  for (auto _ : state) {
    const Clock::time_point formatStart = Clock::now();
    benchmark::DoNotOptimize(workspace::formatJson(workspace::stripId(document)));
    baseline += msSince(formatStart);

    const Clock::time_point start = Clock::now();
    workspace.openAndPaint();
    const double taken = msSince(start);
    state.SetIterationTime(taken / 1000);
    subject += taken;
    worst = std::max(worst, taken);
    workspace.close();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["baseline_ms"] = baseline / n;
  state.counters["x_baseline"] = subject / baseline;
  state.counters["max_ms"] = worst;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(document.size()));
}

// What "Edit" adds to the resident memory once the first frame is painted, the document itself
// being held by the results before.
void BM_OpenRssGrowth(benchmark::State& state) {
  const std::string document = storedDocumentOfBytes(bytesOf(state));
  Workspace workspace;
  workspace.showCardOf(document);
  double grown = 0;
  for (auto _ : state) {
    const double before = residentBytes();
    const Clock::time_point start = Clock::now();
    workspace.openAndPaint();
    state.SetIterationTime(msSince(start) / 1000);
    grown = residentBytes() - before;
    workspace.close();
  }
  state.counters["MB"] = grown / (1024 * 1024);
  state.counters["x_document"] = grown / static_cast<double>(document.size());
}

// One key and its frame, taken back with Backspace and its frame, at the start of the document
// (where every line after it moves) or at its end.
struct KeyTimes {
  double total = 0;
  double worst = 0;
  int keys = 0;
  int overFrame = 0;  // keys that took longer than a frame of 16 ms
};

void typeAndTakeBack(KeyTimes& times, Workspace& workspace) {
  for (const auto& [key, text] :
       {std::pair{Qt::Key_X, QString("x")}, std::pair{Qt::Key_Backspace, QString()}}) {
    const Clock::time_point start = Clock::now();
    Workspace::key(key, text);
    workspace.paintFrame();
    const double taken = msSince(start);
    times.total += taken;
    times.worst = std::max(times.worst, taken);
    ++times.keys;
    if (taken > kFrameMs) ++times.overFrame;
  }
}

// Ctrl+Up and Ctrl+Down go to the document's start and end (Ctrl+Home and Ctrl+End act as Home
// and End in this editor).
void placeCursor(bool atEnd) {
  Workspace::key(atEnd ? Qt::Key_Down : Qt::Key_Up, {}, Qt::ControlModifier);
  // At the end of the second line, near the start of the text, or at the end of the text.
  if (!atEnd) {
    Workspace::key(Qt::Key_Down);
    Workspace::key(Qt::Key_End);
  }
}

void BM_TypeOneKeyPerFrame(benchmark::State& state) {
  const bool atEnd = state.range(1) == 1;
  const std::string document = storedDocumentOfBytes(bytesOf(state));
  const std::string small = storedDocumentOfBytes(1024);
  Workspace subjectScreen;
  subjectScreen.showCardOf(document);
  subjectScreen.openAndPaint();
  placeCursor(atEnd);
  subjectScreen.paintFrame();
  const std::string before = Workspace::editor().content();

  KeyTimes subject;
  KeyTimes baseline;
  for (auto _ : state) {
    // The baseline's editor replaces the subject's for a moment: one editor lives at a time.
    {
      subjectScreen.close();
      subjectScreen.showCardOf(small);
      subjectScreen.openAndPaint();
      placeCursor(atEnd);
      subjectScreen.paintFrame();
      typeAndTakeBack(baseline, subjectScreen);
      subjectScreen.close();
      subjectScreen.showCardOf(document);
      subjectScreen.openAndPaint();
      placeCursor(atEnd);
      subjectScreen.paintFrame();
    }
    const double totalBefore = subject.total;
    for (int i = 0; i < 20; ++i)
      typeAndTakeBack(subject, subjectScreen);
    state.SetIterationTime((subject.total - totalBefore) / 1000 / 40);
  }
  if (Workspace::editor().content() != before) state.SkipWithError("the keys were not taken back");
  state.counters["baseline_ms"] = baseline.total / baseline.keys;
  state.counters["x_baseline"] = (subject.total / subject.keys) / (baseline.total / baseline.keys);
  state.counters["max_ms"] = subject.worst;
  state.counters["over_16ms"] = subject.overFrame;
  state.counters["lines"] =
      static_cast<double>(Workspace::editor().document().buffer.getLineCount());
}

// From the top to the last line in frames of one wheel step each, every frame polled and painted.
void BM_ScrollTopToEnd(benchmark::State& state) {
  const std::string document = storedDocumentOfBytes(bytesOf(state));
  Workspace workspace;
  workspace.showCardOf(document);
  workspace.openAndPaint();
  editor::zorva::Editor& editor = Workspace::editor();
  const std::int64_t lines = editor.document().buffer.getLineCount();
  // About 2,000 frames from top to end, whatever the size.
  const double step = std::max(40.0, static_cast<double>(lines) * 19.5 / 2000);

  double subject = 0;
  double baseline = 0;
  double worst = 0;
  std::int64_t frames = 0;
  std::int64_t overFrame = 0;
  for (auto _ : state) {
    Workspace::key(Qt::Key_Up, {}, Qt::ControlModifier);
    workspace.paintFrame();
    double thisPass = 0;
    while (editor.getViewportRange().endLine < lines && frames < 1'000'000) {
      const Clock::time_point still = Clock::now();
      workspace.paintFrame();
      baseline += msSince(still);

      const Clock::time_point start = Clock::now();
      Workspace::wheel(step);
      workspace.paintFrame();
      const double taken = msSince(start);
      thisPass += taken;
      worst = std::max(worst, taken);
      ++frames;
      if (taken > kFrameMs) ++overFrame;
    }
    subject += thisPass;
    state.SetIterationTime(thisPass / 1000);
  }
  if (editor.getViewportRange().endLine < lines) state.SkipWithError("the end was not reached");
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = subject / static_cast<double>(frames);
  state.counters["baseline_ms"] = baseline / static_cast<double>(frames);
  state.counters["x_baseline"] = subject / baseline;
  state.counters["max_ms"] = worst;
  state.counters["over_16ms"] = static_cast<double>(overFrame);
  state.counters["lines"] = static_cast<double>(lines);
}

// Arguments: tenths of a megabyte (1, 10 and 100: 0.1, 1 and 10 MB).
BENCHMARK(BM_EditToFirstFrame)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRssGrowth)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeOneKeyPerFrame)
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->ArgNames({"tenthsMB", "atEnd"})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTopToEnd)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zanfo::bench
