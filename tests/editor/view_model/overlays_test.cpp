/*
 * Drives an OverlayManager through show, move and hide calls and compares what its state holds
 * afterwards. The state is flattened to one string in a fixed order, so a single comparison
 * catches both a missing popup and an unexpected one. The selected item is read separately,
 * because the index can be set while no item is selected. The selection cases each start from a
 * fresh manager; the other tests build up state on one manager, so the order of their calls
 * matters.
 */
#include "editor/view_model/overlays.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zanfo::editor {
namespace {

// The label also fills the third field, and the second stays empty.
std::vector<CompletionItem> items(std::initializer_list<const char*> labels) {
  std::vector<CompletionItem> list;
  for (const char* label : labels)
    list.push_back({label, "", label});
  return list;
}

// Which popups are shown: "autocomplete(1) hover", "" for none.
std::string shown(const OverlayState& state) {
  std::string text;
  auto add = [&](const std::string& name) { text += (text.empty() ? "" : " ") + name; };
  // The index is printed as stored, even when it points at no entry, so that the empty-list cases
  // can tell -1 from 0.
  if (state.autocomplete)
    add("autocomplete(" + std::to_string(state.autocomplete->selectedIndex) + ")");
  if (state.hover) add("hover");
  if (state.parameterHints) add("hints");
  if (state.diagnosticsPopup) add("diagnostics");
  return text;
}

std::string selected(const OverlayManager& overlays) {
  const std::optional<CompletionItem> item = overlays.getSelectedCompletion();
  return item ? item->label : "none";
}

TEST(Overlays, ANewManagerShowsNothing) {
  const OverlayManager overlays;
  EXPECT_EQ(shown(*overlays.state()), "");
  EXPECT_EQ(selected(overlays), "none");
}

TEST(Overlays, AutocompleteSelectionStopsAtBothEnds) {
  using Step = std::function<void(OverlayManager&)>;
  const Step next = [](OverlayManager& o) { o.selectNextAutocomplete(); };
  const Step prev = [](OverlayManager& o) { o.selectPrevAutocomplete(); };
  const auto select = [](std::int64_t index) {
    return Step([index](OverlayManager& o) { o.selectAutocomplete(index); });
  };
  const auto show = [](std::vector<CompletionItem> list) {
    // The list is captured by value, so each step owns its items and can run after the table has
    // been built.
    return Step([list](OverlayManager& o) { o.showAutocomplete(list, {0, 0}); });
  };
  const Step hide = [](OverlayManager& o) { o.hideAutocomplete(); };
  const std::vector<CompletionItem> three = items({"alpha", "beta", "gamma"});
  // With three items the index runs from 0 to 2: three nexts give 1, 2, 2 and three prevs then
  // give 1, 0, 0. With no items the last index is -1, so next gives min(0 + 1, -1) = -1 and prev
  // brings it back to max(-2, 0) = 0.
  const struct {
    std::string name;
    std::vector<Step> steps;
    std::string shown;
    std::string selected;
  } cases[] = {
      {"shown", {show(three)}, "autocomplete(0)", "alpha"},
      {"next", {show(three), next}, "autocomplete(1)", "beta"},
      {"next past the end", {show(three), next, next, next}, "autocomplete(2)", "gamma"},
      {"back to the start",
       {show(three), next, next, next, prev, prev, prev},
       "autocomplete(0)",
       "alpha"},
      {"select past the end", {show(three), select(10)}, "autocomplete(2)", "gamma"},
      {"select before the start", {show(three), select(-5)}, "autocomplete(0)", "alpha"},
      {"select", {show(three), select(1)}, "autocomplete(1)", "beta"},
      {"shown again", {show(three), next, next, show(three)}, "autocomplete(0)", "alpha"},
      // Nothing is selected on an empty list, whatever the moves: the index never becomes an
      // entry, as an unsigned n − 1 would make it.
      {"empty", {show({})}, "autocomplete(0)", "none"},
      {"empty, next", {show({}), next}, "autocomplete(-1)", "none"},
      {"empty, next, previous", {show({}), next, prev}, "autocomplete(0)", "none"},
      {"empty, select", {show({}), select(3)}, "autocomplete(0)", "none"},
      {"empty, many moves", {show({}), next, next, next, prev}, "autocomplete(0)", "none"},
      // While hidden the moves do nothing and do not show the list.
      {"hidden", {next, prev, select(2)}, "", "none"},
      {"hidden again", {show(three), next, hide, next}, "", "none"},
  };
  for (const auto& c : cases) {
    OverlayManager overlays;
    for (const Step& step : c.steps)
      step(overlays);
    EXPECT_EQ(shown(*overlays.state()), c.shown) << c.name;
    EXPECT_EQ(selected(overlays), c.selected) << c.name;
  }
}

TEST(Overlays, PopupsAreIndependent) {
  OverlayManager overlays;
  overlays.showAutocomplete(items({"a", "b"}), {3, 4});
  // Moves off the default index, so that a later popup resetting the selection would show as 0.
  overlays.selectNextAutocomplete();
  overlays.showHover("docs", {3, 2});
  EXPECT_EQ(shown(*overlays.state()), "autocomplete(1) hover");
  overlays.showParameterHints({{"f(a, b)", {"a", "b"}}}, 0, 1, {3, 4});
  overlays.showDiagnostics({{3, 0, 3, 4, DiagnosticSeverity::warning, "unused"}}, {3, 0});
  EXPECT_EQ(shown(*overlays.state()), "autocomplete(1) hover hints diagnostics");
  EXPECT_EQ(overlays.state()->hover->content, "docs");
  EXPECT_EQ(overlays.state()->parameterHints->activeParameter, 1);
  EXPECT_EQ(overlays.state()->diagnosticsPopup->diagnostics[0].message, "unused");
  EXPECT_EQ(overlays.state()->autocomplete->anchorPosition, (TextPosition{3, 4}));

  const struct {
    std::function<void(OverlayManager&)> hide;
    std::string left;
  } hides[] = {
      {[](OverlayManager& o) { o.hideHover(); }, "autocomplete(1) hints diagnostics"},
      {[](OverlayManager& o) { o.hideParameterHints(); }, "autocomplete(1) diagnostics"},
      {[](OverlayManager& o) { o.hideAutocomplete(); }, "diagnostics"},
      {[](OverlayManager& o) { o.hideDiagnostics(); }, ""},
  };
  // The hides run in turn on the same manager, so each row lists what is left after it and the
  // rows above; reordering the rows changes the expected strings.
  for (const auto& h : hides) {
    h.hide(overlays);
    EXPECT_EQ(shown(*overlays.state()), h.left);
  }
}

TEST(Overlays, HidingOnePopupChangesTheRecordInPlaceAndHideAllStartsANewOne) {
  OverlayManager overlays;
  overlays.showHover("docs", {0, 0});
  overlays.showAutocomplete(items({"a"}), {0, 0});
  // Sharing ownership keeps the first record alive after hideAll, so the new record cannot reuse
  // its address and the pointer comparison at the end is reliable.
  const std::shared_ptr<const OverlayState> before = overlays.state();
  overlays.hideHover();
  EXPECT_EQ(shown(*before), "autocomplete(0)");

  overlays.hideAll();
  EXPECT_EQ(shown(*before), "autocomplete(0)");
  EXPECT_EQ(shown(*overlays.state()), "");
  EXPECT_NE(overlays.state(), before);
}

}  // namespace
}  // namespace zanfo::editor
