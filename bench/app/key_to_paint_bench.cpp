// Key to paint in the real run loop: the code editor as the application makes it (JSON, font
// size 13, the dark theme) in a shown window, its poll loop and caret on the run loop's timers
// with the service timer running, and real key events posted to its view one at a time, each
// timed from the moment it is posted to the end of the window's paint that shows it. 200 keys,
// "x" and Backspace in turn (so the text stays the same), near the start (the end of the second
// line) and at the end of pretty-printed JSON texts of 1, 10 and 50 MB; between two keys the
// event loop runs idle for a while, as it does between a user's keystrokes.
//
// Counters: median_ms and max_ms of the 200 keys, paint_median_ms (the window's update that
// painted the key's frame, to its end), over_16ms (keys slower than a frame at 60 frames a
// second), and baseline_median_ms, the same measured in the same run on a text of 1 KB
// (x_baseline = median over baseline).
//
// And the first key after opening (at the end of the second line) with the key to the document's
// end (Ctrl+Down; Ctrl+End acts as End in this editor) right after it,
// on the same texts bare, under a block comment over their first lines, and with a comment
// opener inside a string on every line: first_key_ms and jump_to_end_ms, the median of three
// openings, against the same on a text of 1 KB with the same marks.
//
// Run the Release build inside scripts/with-test-session, which gives it the session's X display;
// without a display it draws offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/module_setup.h"
#include "bench/editor/sample_json.h"
#include "child_process.h"
#include "editor/zorva/widget.h"
#include "event_loop_timing.h"
#include "runtime/run_loop.h"

namespace zanfo::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeys = 200;
constexpr double kFrameMs = 16;
// Idle time between two keys: longer than the poll interval, so a key may come at any moment of
// a tick's cadence.
constexpr int kGapMs = 25;
// The longest a key may take before the measurement gives up on it.
constexpr int kGiveUpMs = 5000;

// Ends a key's measurement when the window has painted the editor's view after the key was
// posted: the paint of the view is noted, and the window's update that contains it is timed to
// its end, when the frame has gone to the screen.
class PaintWatch : public QObject {
 public:
  PaintWatch(QWidget& window, QWidget& view) : window_(window), view_(view) {
    window_.installEventFilter(this);
    view_.installEventFilter(this);
  }
  ~PaintWatch() override {
    window_.removeEventFilter(this);
    view_.removeEventFilter(this);
  }

  // Starts watching for the next painted frame.
  void arm(QEventLoop* loop) {
    loop_ = loop;
    viewPainted_ = false;
    done_ = false;
  }
  void disarm() { loop_ = nullptr; }
  bool done() const { return done_; }
  Clock::time_point doneAt() const { return doneAt_; }
  // When the window began the update that painted the frame.
  Clock::time_point paintStartedAt() const { return paintStartedAt_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (loop_ == nullptr) return false;
    if (watched == &view_ && event->type() == QEvent::Paint) viewPainted_ = true;
    if (watched == &window_ && event->type() == QEvent::UpdateRequest) {
      // The window paints its dirty widgets and flushes the result inside this event.
      const Clock::time_point updateStart = Clock::now();
      static_cast<QObject&>(window_).event(event);
      if (viewPainted_) {
        paintStartedAt_ = updateStart;
        doneAt_ = Clock::now();
        done_ = true;
        std::exchange(loop_, nullptr)->quit();
      }
      return true;
    }
    return false;
  }

 private:
  QWidget& window_;
  QWidget& view_;
  QEventLoop* loop_ = nullptr;
  bool viewPainted_ = false;
  bool done_ = false;
  Clock::time_point doneAt_;
  Clock::time_point paintStartedAt_;
};

// One key's time, and the part of it the window's paint took.
struct KeyTime {
  double total = -1;  // -1: no paint came
  double paint = 0;
};

// One editor in a shown window, focused, as the document editor shows it.
class ShownEditor {
 public:
  explicit ShownEditor(const std::string& text) {
    editor::zorva::EditorOptions options;
    options.content = text;
    options.language = "json";
    options.theme = "dark";
    options.fontSize = 13;
    options.fontFamily = "Menlo";
    widget_ = std::make_unique<editor::zorva::KoltCodeEditorWidget>(1000, 650, options);
    auto* layout = new QVBoxLayout(&window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view());
    window_.resize(1100, 750);
    window_.show();
    window_.activateWindow();
    view()->setFocus();
    runEventLoopFor(200);
    watch_ = std::make_unique<PaintWatch>(window_, *view());
  }
  ~ShownEditor() {
    watch_.reset();
    if (QWidget* shown = view()) shown->setParent(nullptr);
    widget_->dispose();
    runEventLoopFor(50);
  }

  QWidget* view() const { return widget_->widget(); }
  std::string content() { return widget_->content(); }

  // Posts the key and answers the milliseconds to the end of the paint that shows it.
  KeyTime timeKey(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
    QEventLoop loop;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    watch_->arm(&loop);
    const Clock::time_point start = Clock::now();
    QCoreApplication::postEvent(view(), new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(view(), new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
    giveUp.start(kGiveUpMs);
    loop.exec();
    const bool painted = watch_->done();
    watch_->disarm();
    if (!painted) return {};
    const auto ms = [](Clock::duration d) {
      return std::chrono::duration<double, std::milli>(d).count();
    };
    return {ms(watch_->doneAt() - start), ms(watch_->doneAt() - watch_->paintStartedAt())};
  }

  // A key whose time does not count.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    timeKey(key, {}, modifiers);
    runEventLoopFor(kGapMs);
  }

 private:
  QWidget window_;
  std::unique_ptr<editor::zorva::KoltCodeEditorWidget> widget_;
  std::unique_ptr<PaintWatch> watch_;
};

struct KeyTimes {
  double median = 0;
  double worst = 0;
  double medianPaint = 0;  // of the window's paint alone
  int overFrame = 0;
  int lost = 0;  // keys no paint followed
};

// kKeys keys at the start or the end of text, alternately typing "x" and taking it back.
KeyTimes typeKeys(const std::string& text, bool atEnd, benchmark::State& state) {
  ShownEditor shown(text);
  shown.press(atEnd ? Qt::Key_Down : Qt::Key_Up, Qt::ControlModifier);
  if (!atEnd) {
    shown.press(Qt::Key_Down);
    shown.press(Qt::Key_End);
  }
  std::vector<double> times;
  std::vector<double> paints;
  KeyTimes result;
  for (int i = 0; i < kKeys; ++i) {
    const bool type = i % 2 == 0;
    const KeyTime taken =
        type ? shown.timeKey(Qt::Key_X, QStringLiteral("x")) : shown.timeKey(Qt::Key_Backspace, {});
    if (taken.total < 0) {
      ++result.lost;
    } else {
      times.push_back(taken.total);
      paints.push_back(taken.paint);
      if (taken.total > kFrameMs) ++result.overFrame;
    }
    runEventLoopFor(kGapMs);
  }
  if (shown.content() != text) state.SkipWithError("the keys were not taken back");
  if (times.empty()) return result;
  result.median = medianOf(times);
  result.worst = *std::max_element(times.begin(), times.end());
  result.medianPaint = medianOf(paints);
  return result;
}

void BM_KeyToPaint(benchmark::State& state) {
  const std::int64_t megabytes = state.range(0);
  const bool atEnd = state.range(1) == 1;
  const std::string& text = jsonTextOfMegabytes(megabytes);
  const std::string small = text.substr(0, text.find('\n', 1024)) + "\n}";
  for (auto _ : state) {
    const KeyTimes baseline = typeKeys(small, atEnd, state);
    const KeyTimes subject = typeKeys(text, atEnd, state);
    state.SetIterationTime(subject.median / 1000);
    state.counters["median_ms"] = subject.median;
    state.counters["max_ms"] = subject.worst;
    state.counters["paint_median_ms"] = subject.medianPaint;
    state.counters["over_16ms"] = subject.overFrame;
    state.counters["baseline_median_ms"] = baseline.median;
    state.counters["x_baseline"] = baseline.median > 0 ? subject.median / baseline.median : 0;
    if (subject.lost > 0 || baseline.lost > 0) state.SkipWithError("a key was never painted");
  }
  state.counters["megabytes"] = static_cast<double>(text.size()) / (1024 * 1024);
}

// Arguments: the text's size in MB, and 1 for keys at its end.
BENCHMARK(BM_KeyToPaint)
    ->ArgsProduct({{1, 10, 50}, {0, 1}})
    ->ArgNames({"MB", "atEnd"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What lies above the lines: nothing, a block comment over the first lines (so that every line's
// colours depend on the lines above it), or a comment opener inside a string on every line (so
// that every line is one a walk of the comment states must read).
enum class CommentMarks { none, blockCommentAtTheTop, openerInEveryString };

std::string withMarks(const std::string& text, CommentMarks marks) {
  if (marks == CommentMarks::blockCommentAtTheTop) {
    return "/* An order as the warehouse exported it:\n"
           "   every line below is the stored document,\n"
           "   laid out as the document editor shows it. */\n" +
           text;
  }
  std::string marked = text;
  if (marks == CommentMarks::openerInEveryString) {
    // Each value's first two characters become "/*".
    for (std::size_t at = marked.find(": \""); at != std::string::npos;
         at = marked.find(": \"", at + 5)) {
      if (at + 5 <= marked.size() && marked[at + 3] != '"' && marked[at + 4] != '"')
        marked.replace(at + 3, 2, "/*");
    }
  }
  return marked;
}

struct OpeningKeys {
  KeyTime firstKey;
  KeyTime jumpToEnd;
};

// Opens the text, puts the caret at the end of its second line, then times the first change
// after opening ("x") and the key to the document's end right after it.
OpeningKeys firstKeyThenJumpToEnd(const std::string& text) {
  ShownEditor shown(text);
  shown.press(Qt::Key_Down);
  shown.press(Qt::Key_End);
  OpeningKeys keys;
  keys.firstKey = shown.timeKey(Qt::Key_X, QStringLiteral("x"));
  runEventLoopFor(kGapMs);
  keys.jumpToEnd = shown.timeKey(Qt::Key_Down, {}, Qt::ControlModifier);
  return keys;
}

// The first key after opening and the jump to the end after it, each from its event to the end of
// the paint that shows it: the median of three openings, against the same on a text of 1 KB with
// the same marks in the same run (x_baseline).
void BM_FirstKeyThenJumpToEnd(benchmark::State& state) {
  constexpr int kOpenings = 3;
  const auto marks = static_cast<CommentMarks>(state.range(1));
  const std::string& plain = jsonTextOfMegabytes(state.range(0));
  const std::string text = withMarks(plain, marks);
  const std::string small = withMarks(plain.substr(0, plain.find('\n', 1024)) + "\n]\n", marks);
  for (auto _ : state) {
    std::vector<double> firstKeys;
    std::vector<double> jumps;
    std::vector<double> baselineFirstKeys;
    std::vector<double> baselineJumps;
    bool lost = false;
    for (int opening = 0; opening < kOpenings; ++opening) {
      const OpeningKeys baseline = firstKeyThenJumpToEnd(small);
      const OpeningKeys subject = firstKeyThenJumpToEnd(text);
      for (const KeyTime& key :
           {baseline.firstKey, baseline.jumpToEnd, subject.firstKey, subject.jumpToEnd})
        lost = lost || key.total < 0;
      baselineFirstKeys.push_back(baseline.firstKey.total);
      baselineJumps.push_back(baseline.jumpToEnd.total);
      firstKeys.push_back(subject.firstKey.total);
      jumps.push_back(subject.jumpToEnd.total);
    }
    if (lost) state.SkipWithError("a key was never painted");
    const double firstKey = medianOf(firstKeys);
    const double jump = medianOf(jumps);
    state.SetIterationTime((firstKey + jump) / 1000);
    state.counters["first_key_ms"] = firstKey;
    state.counters["jump_to_end_ms"] = jump;
    state.counters["baseline_first_key_ms"] = medianOf(baselineFirstKeys);
    state.counters["baseline_jump_to_end_ms"] = medianOf(baselineJumps);
    state.counters["x_baseline_first_key"] = firstKey / medianOf(baselineFirstKeys);
    state.counters["x_baseline_jump_to_end"] = jump / medianOf(baselineJumps);
  }
  state.counters["megabytes"] = static_cast<double>(text.size()) / (1024 * 1024);
}

// Arguments: the text's size in MB, and its comment marks (CommentMarks).
BENCHMARK(BM_FirstKeyThenJumpToEnd)
    ->ArgsProduct({{1, 10, 50}, {0, 1, 2}})
    ->ArgNames({"MB", "marks"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zanfo::bench

int main(int argc, char** argv) {
  zanfo::bench::useTestDisplay();
  if (std::getenv("DISPLAY") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  zanfo::app::setUpEditorModules();
  zanfo::runtime::startServiceTimer();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
