// The result list with many documents: how long until the first screen of cards is laid out
// and painted, how much memory the rendering keeps, the longest stall while scrolling
// through 10,000 cards, and a Tab that builds the next card against a Tab to a card built
// already. Eager cards (one widget card per document, built before returning) are measured
// next to it for comparison. Runs offscreen; run the Release build.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "minimal_workspace.h"
#include "screens/workspace/document_card.h"
#include "screens/workspace/lazy_card_list.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/workspace_widgets.h"
#include "shell_state/module_state.h"
#include "ui/text.h"
#include "ui/ui.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace ws = zanfo::workspace;

double megabytes(long bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

// Realistic documents of about 330 bytes: an object identifier, texts, numbers, an array, a
// nested object, a date and a flag.
std::string answerWith(int count) {
  std::mt19937 random(42);
  std::string answer = "[";
  char oid[25];
  for (int i = 0; i < count; ++i) {
    std::snprintf(oid, sizeof oid, "65a1f0c2e4b0a1b2%08x", static_cast<unsigned>(i));
    if (i > 0) answer += ",";
    answer += R"({"_id":{"$oid":")" + std::string(oid) + R"("},"name":"Product )" +
              std::to_string(i) + R"(","price":)" + std::to_string(random() % 10000 / 100.0) +
              R"(,"stock":)" + std::to_string(random() % 500) +
              R"(,"tags":["home","office","sale"],"dimensions":{"w":120,"h":45,"d":60},)"
              R"("createdAt":{"$date":"2024-01-15T10:30:00Z"},"active":true,)"
              R"("description":"A sturdy piece of furniture for everyday use, made of oak."})";
  }
  return answer + "]";
}

void settle() {
  for (int i = 0; i < 2; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

void dropWidgets() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Before reading the resident size: hand freed memory back so that it is not counted.
long residentAfterTrim() {
  dropWidgets();
  malloc_trim(0);
  return residentBytes();
}

// The workspace window, shown offscreen at the application's window size.
struct Workspace {
  Workspace() {
    zanfo::shell_state::initModuleState(
        zanfo::shell_state::SystemQueries{4, [] { return 0; }, [] { return 0; }});
    window = zanfo::test_support::buildMinimalWorkspaceWidgets(1100, 750);
    window->show();
    settle();
    zanfo::shell_state::moduleState().currentDatabase = "shop";
    zanfo::shell_state::moduleState().currentCollection = "items";
  }
  ~Workspace() {
    ws::renderResults("[]");
    window.reset();
    dropWidgets();
  }
  QScrollBar* scrollBar() const {
    for (QWidget* w = ws::workspaceWidgets().resultsList.data(); w; w = w->parentWidget()) {
      if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->verticalScrollBar();
    }
    return nullptr;
  }
  std::unique_ptr<QWidget> window;
};

// From the answer text to the first screen of cards painted.
void BM_FirstScreen(benchmark::State& state) {
  const std::string answer = answerWith(static_cast<int>(state.range(0)));
  Workspace workspace;
  double worstMs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    ws::renderResults(answer);
    QCoreApplication::sendPostedEvents();  // layout: the visible cards are built here
    workspace.window->repaint();
    worstMs =
        std::max(worstMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    state.PauseTiming();
    ws::renderResults("[]");
    dropWidgets();
    state.ResumeTiming();
  }
  state.counters["worst_ms"] = worstMs;

  // What one rendering keeps: resident memory after it, against before it.
  const long before = residentAfterTrim();
  ws::renderResults(answer);
  settle();
  workspace.window->repaint();
  state.counters["rss_growth_MB"] = megabytes(residentAfterTrim() - before);
  state.counters["cards_built"] =
      static_cast<double>(ws::documentCardAt(0)->parentWidget()->children().size());
}
BENCHMARK(BM_FirstScreen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Scrolling through 10,000 cards as a wheel does (half a page per step, with the time
// of a frame between steps for the event loop's idle work), then jumping to random places.
// Timed per step: the scroll, building what came into view, layout and painting.
struct StepTimes {
  double worstMs = 0;
  double worstCpuMs = 0;  // the main thread's own time: the stall without other processes'
  double totalMs = 0;
  long steps = 0;
};

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void timedStep(QWidget& window, QScrollBar& bar, int value, StepTimes& times) {
  const auto start = Clock::now();
  const double cpuStart = threadCpuMs();
  bar.setValue(value);
  QCoreApplication::sendPostedEvents();
  window.repaint();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  times.worstMs = std::max(times.worstMs, ms);
  times.worstCpuMs = std::max(times.worstCpuMs, threadCpuMs() - cpuStart);
  times.totalMs += ms;
  ++times.steps;
  // A frame's time for the event loop: deferred deletes and cards built ahead while idle.
  QElapsedTimer frame;
  frame.start();
  while (frame.elapsed() < 16)
    QCoreApplication::processEvents();
  dropWidgets();
}

void BM_ScrollThrough(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string answer = answerWith(count);
  Workspace workspace;
  const long before = residentAfterTrim();
  ws::renderResults(answer);
  settle();
  QScrollBar* bar = workspace.scrollBar();
  std::mt19937 random(7);
  StepTimes wheel;
  StepTimes jumps;
  for (auto _ : state) {
    const int step = std::max(1, bar->pageStep() / 2);
    for (int value = 0; value <= bar->maximum(); value += step) {
      timedStep(*workspace.window, *bar, value, wheel);
    }
    for (int jump = 0; jump < 100; ++jump) {
      const int to = static_cast<int>(random() % static_cast<unsigned>(bar->maximum() + 1));
      timedStep(*workspace.window, *bar, to, jumps);
    }
  }
  state.counters["wheel_worst_ms"] = wheel.worstMs;
  state.counters["wheel_worst_cpu_ms"] = wheel.worstCpuMs;
  state.counters["jump_worst_cpu_ms"] = jumps.worstCpuMs;
  state.counters["wheel_mean_ms"] = wheel.totalMs / static_cast<double>(std::max(1L, wheel.steps));
  state.counters["wheel_steps"] = static_cast<double>(wheel.steps);
  state.counters["jump_worst_ms"] = jumps.worstMs;
  state.counters["jump_mean_ms"] = jumps.totalMs / static_cast<double>(std::max(1L, jumps.steps));
  state.counters["rss_growth_MB"] = megabytes(residentAfterTrim() - before);
}
BENCHMARK(BM_ScrollThrough)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The parts of a rendering: reading the answer, and building one card.
void BM_ParseAnswer(benchmark::State& state) {
  const std::string answer = answerWith(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto parsed = nlohmann::ordered_json::parse(answer);
    benchmark::DoNotOptimize(parsed.size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(answer.size()));
}
BENCHMARK(BM_ParseAnswer)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildOneCard(benchmark::State& state) {
  Workspace workspace;
  const auto document = std::make_shared<const zanfo::platform::FoundDocument>(
      zanfo::platform::FoundDocument{answerWith(1).substr(1, answerWith(1).size() - 2), {}});
  for (auto _ : state) {
    zanfo::ui::Widget card = ws::buildDocumentCard(document, {}, std::make_shared<ws::CardState>());
    state.PauseTiming();
    delete card.data();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildOneCard)->Unit(benchmark::kMicrosecond);

// Tab from the last card built: the list builds the next card, the focus goes to its Edit and
// the view moves to show it, then the window paints. Against it, in the same run, the same Tab
// to a next card the list has built already (the baseline). 100, 1,000 and 10,000 cards in the
// application window at the tester's 1044 x 600.
struct TabWindow {
  TabWindow() {
    zanfo::shell_state::initModuleState(
        zanfo::shell_state::SystemQueries{4, [] { return 0; }, [] { return 0; }});
    window = zanfo::ui::createWindow("Zanfo", 1044, 600);
    std::unique_ptr<QWidget> body = zanfo::test_support::buildMinimalWorkspaceWidgets(1044, 600);
    zanfo::ui::setWindowBody(*window, zanfo::ui::Widget(body.release()));  // the window owns it
    window->show();
    QApplication::setActiveWindow(window.get());
    settle();
    zanfo::shell_state::moduleState().currentDatabase = "shop";
    zanfo::shell_state::moduleState().currentCollection = "items";
  }
  ~TabWindow() {
    ws::renderResults("[]");
    window.reset();
    dropWidgets();
  }
  static ws::LazyCardList* cards() {
    return ws::workspaceWidgets().resultsList->findChild<ws::LazyCardList*>();
  }
  std::unique_ptr<QWidget> window;
};

// The "Delete" of the card at `index`, which must be built.
QWidget* deleteButtonOf(ws::LazyCardList& cards, std::int64_t index) {
  for (const auto& [built, card] : cards.builtItems()) {
    if (built != index) continue;
    for (QWidget* widget : card->findChildren<QWidget*>()) {
      if (zanfo::ui::textOf(widget) == "Delete") return widget;
    }
  }
  return nullptr;
}

void BM_TabToTheNextCard(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool nextBuilt = state.range(1) != 0;
  const std::string answer = answerWith(count);
  TabWindow tab;
  double worstMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ws::renderResults("[]");
    dropWidgets();
    settle();
    ws::renderResults(answer);
    settle();
    ws::LazyCardList* cards = TabWindow::cards();
    const std::int64_t last = cards->builtItems().back().first;
    // The focus on the last card built, the next one built too for the baseline.
    const std::int64_t from = nextBuilt ? last - 1 : last;
    QWidget* start = deleteButtonOf(*cards, from);
    if (start == nullptr || from + 1 >= count) {
      state.SkipWithError("no card to Tab from");
      break;
    }
    start->setFocus(Qt::TabFocusReason);
    const bool nextWasBuilt = deleteButtonOf(*cards, from + 1) != nullptr;
    state.ResumeTiming();

    const auto began = Clock::now();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    tab.window->repaint();
    worstMs =
        std::max(worstMs, std::chrono::duration<double, std::milli>(Clock::now() - began).count());

    state.PauseTiming();
    QWidget* focused = QApplication::focusWidget();
    const bool onNextCard =
        focused != nullptr && zanfo::ui::textOf(focused) == "Edit" &&
        deleteButtonOf(*cards, from + 1) != nullptr &&
        deleteButtonOf(*cards, from + 1)->parentWidget() == focused->parentWidget();
    if (!onNextCard || nextWasBuilt != nextBuilt) {
      state.SkipWithError("the Tab did not reach the next card as it should");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_TabToTheNextCard)
    ->ArgNames({"cards", "next_built"})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

// For comparison: every card built as a widget before the list is shown.
void BM_EagerCards(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Workspace workspace;
  const std::string text =
      R"({"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"},"name":"Product 1","price":12.5,"stock":3,)"
      R"("tags":["home","office","sale"],"dimensions":{"w":120,"h":45,"d":60},)"
      R"("createdAt":{"$date":"2024-01-15T10:30:00Z"},"active":true,)"
      R"("description":"A sturdy piece of furniture for everyday use, made of oak."})";
  const auto document = std::make_shared<const zanfo::platform::FoundDocument>(
      zanfo::platform::FoundDocument{text, {}});
  double rssMb = 0;
  for (auto _ : state) {
    const long before = residentAfterTrim();
    const zanfo::ui::Widget list = ws::workspaceWidgets().resultsList;
    zanfo::ui::removeAllChildren(list);
    for (int i = 0; i < count; ++i) {
      zanfo::ui::Widget card =
          ws::buildDocumentCard(document, {}, std::make_shared<ws::CardState>());
      zanfo::ui::addChild(list, card);
      zanfo::ui::matchParentWidth(card);
    }
    settle();
    workspace.window->repaint();
    state.PauseTiming();
    rssMb = megabytes(residentAfterTrim() - before);
    state.ResumeTiming();
    state.PauseTiming();
    zanfo::ui::removeAllChildren(list);
    dropWidgets();
    state.ResumeTiming();
  }
  state.counters["rss_growth_MB"] = rssMb;
}
BENCHMARK(BM_EagerCards)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
