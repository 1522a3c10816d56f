// Rebuilding a shown result list as the screens do: clear it, then build one card per
// document (an action row and five field rows) and append it, matched to the list's width.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <memory>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
