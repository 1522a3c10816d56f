// Rebuilding a shown result list as the screens do: clear it, then build one card per
// document (an action row and five field rows) and append it, matched to the list's width.
// Showing a long field value, cut to its row, against one kept whole.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <memory>
#include <string>

#include "bench/headless_platform.h"
#include "ui/ui.h"

namespace {

using namespace zanfo::ui;

Widget documentCard(int index) {
  const Widget card = verticalStack(0);
  setBackgroundColor(card, Color{0.12, 0.12, 0.14, 1});
  setCornerRadius(card, 10);
  setInsets(card, Insets{12, 16, 12, 16});
  const Widget actions = horizontalStack(6);
  addChild(actions, label("ObjectId(\"" + std::to_string(index) + "\")"));
  addChild(actions, spacer());
  const Widget remove = button("Delete", [] {});
  setBorderless(remove);
  setTitleColor(remove, Color{0.91, 0.341, 0.165, 1});
  addChild(actions, remove);
  addChild(card, actions);
  for (int field = 0; field < 5; ++field) {
    const Widget row = horizontalStack(8);
    const Widget key = label("field" + std::to_string(field));
    setFontSize(key, 12);
    setFontFamily(key, "Rubik");
    setTextColor(key, Color{0.6, 0.6, 0.65, 1});
    const Widget value = label("value " + std::to_string(index * 10 + field));
    setFontSize(value, 12);
    setFontFamily(value, "monospace");
    setTextColor(value, Color{0.9, 0.9, 0.9, 1});
    addChild(row, key);
    addChild(row, spacer());
    addChild(row, value);
    addChild(card, row);
  }
  return card;
}

void BM_RebuildShownResultList(benchmark::State& state) {
  const int cards = static_cast<int>(state.range(0));
  const std::unique_ptr<QWidget> window = createWindow("bench", 1100, 750);
  const Widget scroll = scrollView();
  const Widget list = verticalStack(10);
  addChild(scroll, list);
  setWindowBody(*window, scroll);
  window->show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    removeAllChildren(list);
    for (int i = 0; i < cards; ++i) {
      const Widget card = documentCard(i);
      addChild(list, card);
      matchParentWidth(card);
    }
    repaintWindowsNow();
    state.PauseTiming();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * cards);
}
BENCHMARK(BM_RebuildShownResultList)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// Showing one field row whose value is `range(0)` characters long, in a row narrower than the
// value: cut with "…" as the result cards show values (whose cost must not follow the value's
// length), against a label that keeps its whole text (the baseline, which does).
void showLongValue(benchmark::State& state, TextFit fit) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::unique_ptr<QWidget> window = createWindow("bench", 800, 200);
  const Widget row = horizontalStack(8);
  const Widget key = label("description");
  const Widget value = label("");
  setFontSize(value, 12);
  setFontFamily(value, "monospace");
  setTextFit(value, fit);
  addChild(row, key);
  addChild(row, spacer());
  addChild(row, value);
  setWindowBody(*window, row);
  window->show();
  QCoreApplication::processEvents();
  std::string texts[2] = {std::string(length, 'a'), std::string(length, 'b')};
  for (std::size_t i = 0; i < texts[0].size(); i += 7) {
    texts[0][i] = ' ';
    texts[1][i] = ',';
  }
  int next = 0;
  for (auto _ : state) {
    setText(value, texts[next]);
    next = 1 - next;
    repaintWindowsNow();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

void BM_ShowLongValueCut(benchmark::State& state) {
  showLongValue(state, TextFit::kElided);
}
void BM_ShowLongValueWhole(benchmark::State& state) {
  showLongValue(state, TextFit::kWhole);
}
BENCHMARK(BM_ShowLongValueCut)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowLongValueWhole)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  zanfo::bench::drawOffscreenWithoutDisplay();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
