/*
 * Checks the two results of the gutter renderer: the width to reserve for a line count, and the
 * list of items to draw beside one line. Both depend on a configuration that switches sections on
 * or off, built from the defaults and a partial change. The item tests flatten each list into one
 * string, so that order, texts, icons and colours are compared together.
 */
#include "editor/view_model/gutter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanfo::editor {
namespace {

// "line-number 12", "fold-indicator chevron-down", "breakpoint circle-filled #e51400", ...
std::string describe(const std::vector<GutterItem>& items) {
  std::string text;
  for (const GutterItem& item : items) {
    if (!text.empty()) text += ", ";
    text += gutterItemTypeText(item.type);
    // Text, icon and colour are optional, and an absent one adds nothing, not even a space. A line
    // number thus prints as "line-number 12" and a diff mark as its type and colour.
    for (const auto* field : {&item.text, &item.icon, &item.color}) {
      if (*field) {
        text += ' ';
        text += **field;
      }
    }
  }
  return text;
}

// With the default sections the width is the digit count times the character width, plus 36. At
// the default character width of 8, 100 lines give 3 * 8 + 36 = 60. Zero and negative counts get
// the two-digit minimum, 2 * 8 + 36 = 52.
TEST(GutterRenderer, WidthReservesTheDigitsOfTheLineCountAndAtLeastTwo) {
  const struct {
    std::int64_t lineCount;
    double width;
  } cases[] = {
      {0, 52},    {1, 52},     {9, 52},     {99, 52},     {100, 60},    {999, 60}, {1000, 68},
      {9999, 68}, {10000, 76}, {99999, 76}, {100000, 84}, {999999, 84}, {-5, 52},
  };
  const GutterRenderer gutter;
  for (const auto& c : cases)
    EXPECT_EQ(gutter.computeGutterWidth(c.lineCount), c.width) << c.lineCount << " lines";

  GutterRenderer wider;
  wider.setCharWidth(10);
  EXPECT_EQ(wider.computeGutterWidth(99), 56);
  EXPECT_EQ(wider.computeGutterWidth(123456), 96);
}

TEST(GutterRenderer, EachSectionAddsItsWidthWhenOn) {
  const struct {
    // Fields left out, or set to nullopt, keep their defaults. That is why the last row gives the
    // same 64 as the empty change.
    GutterConfigChange config;
    double width;  // for 1000 lines at a character width of 7
  } cases[] = {
      {{}, 64},
      {{.showBreakpoints = true}, 80},
      {{.showLineNumbers = false}, 20},
      {{.showLineNumbers = false, .showFoldIndicators = false}, 4},
      {{false, false, false, false}, 0},
      {{true, false, false, false}, 44},
      {{.showDiffMarkers = std::nullopt}, 64},
  };
  // At 1000 lines the number section takes 4 * 7 + 16 = 44. The fold and breakpoint sections take
  // 16 each and the diff section 4, so the defaults come to 44 + 16 + 4 = 64, and breakpoints
  // raise that to 80.
  for (const auto& c : cases) {
    GutterRenderer gutter(c.config);
    gutter.setCharWidth(7);
    EXPECT_EQ(gutter.computeGutterWidth(1000), c.width);
  }
  // With every section off no character width or line count matters.
  GutterRenderer none(GutterConfigChange{false, false, false, false});
  none.setCharWidth(1000);
  EXPECT_EQ(none.computeGutterWidth(1'000'000'000), 0);
}

TEST(GutterRenderer, APartialConfigKeepsTheOtherDefaults) {
  const GutterRenderer gutter(GutterConfigChange{.showBreakpoints = true});
  // The third value is the breakpoint switch, the one that is off by default; the change turns it
  // on and leaves the other three as they were.
  EXPECT_EQ(gutter.config(), (GutterConfig{true, true, true, true}));
  EXPECT_EQ(GutterRenderer().config(), defaultGutterConfig());
  EXPECT_EQ(defaultGutterConfig(), (GutterConfig{true, true, false, true}));
  EXPECT_EQ(GutterRenderer().charWidth(), 8);
}

TEST(GutterRenderer, ItemsOfOneLine) {
  using enum LineFoldState;
  const GutterConfigChange all{true, true, true, true};
  const GutterConfigChange off{false, false, false, false};
  const struct {
    GutterConfigChange config;
    std::int64_t line;
    LineFoldState fold;
    bool breakpoint;
    std::optional<LineDiffMark> diff;
    // Only errors and warnings produce an item; the info and hint rows expect the line number
    // alone.
    std::optional<DiagnosticSeverity> severity;
    std::string expected;
  } cases[] = {
      {{}, 0, none, false, {}, {}, "line-number 1"},
      {{}, 41, none, false, {}, {}, "line-number 42"},
      {{}, 3, collapsed, false, {}, {}, "line-number 4, fold-indicator chevron-right"},
      {{}, 3, expanded, false, {}, {}, "line-number 4, fold-indicator chevron-down"},
      {{.showFoldIndicators = false}, 3, expanded, false, {}, {}, "line-number 4"},
      // Breakpoints are off by default.
      {{}, 0, none, true, {}, {}, "line-number 1"},
      {{.showBreakpoints = true},
       0,
       none,
       true,
       {},
       {},
       "line-number 1, breakpoint circle-filled #e51400"},
      {{}, 0, none, false, LineDiffMark::added, {}, "line-number 1, diff-added #2ea043"},
      {{}, 0, none, false, LineDiffMark::modified, {}, "line-number 1, diff-modified #0078d4"},
      {{}, 0, none, false, LineDiffMark::deleted, {}, "line-number 1, diff-deleted #f85149"},
      {{.showDiffMarkers = false}, 0, none, false, LineDiffMark::added, {}, "line-number 1"},
      {{},
       0,
       none,
       false,
       {},
       DiagnosticSeverity::warning,
       "line-number 1, diagnostic-warning warning #cca700"},
      {{}, 0, none, false, {}, DiagnosticSeverity::info, "line-number 1"},
      {{}, 0, none, false, {}, DiagnosticSeverity::hint, "line-number 1"},
      // Diagnostics have no option: an error shows with every section off.
      {off, 0, collapsed, true, LineDiffMark::added, DiagnosticSeverity::error,
       "diagnostic-error error #f44747"},
      {off, 0, none, false, {}, {}, ""},
      {all, 9, expanded, true, LineDiffMark::modified, DiagnosticSeverity::error,
       "line-number 10, fold-indicator chevron-down, breakpoint circle-filled #e51400, "
       "diff-modified #0078d4, diagnostic-error error #f44747"},
  };
  // The expected strings also fix the order of items: line number, fold indicator, breakpoint,
  // diff mark, diagnostic. The row with everything on covers all five at once.
  for (const auto& c : cases) {
    const GutterRenderer gutter(c.config);
    EXPECT_EQ(describe(gutter.getGutterItems(c.line, c.fold, c.breakpoint, c.diff, c.severity)),
              c.expected);
  }
}

TEST(GutterRenderer, ALineNumberItemCarriesOnlyItsText) {
  const std::vector<GutterItem> items =
      GutterRenderer().getGutterItems(0, LineFoldState::none, false, {}, {});
  // Has to stop the test on failure, because the next line reads the first element.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0], (GutterItem{GutterItemType::lineNumber, "1", std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace zanfo::editor
