#include "screens/connections/widget_factories.h"

#include <QFontDatabase>
#include <memory>

#include "screen_fixture.h"
#include "screens/connections/status_line.h"
#include "services/status.h"
#include "shell_state/module_state.h"
#include "support/ui_input.h"
#include "ui/text.h"
#include "widget_probe.h"

namespace zanfo::connections {
namespace {

using probe::rgba;

QColor roleColor(const shell_state::Rgb& rgb) {
  return rgba(rgb.r, rgb.g, rgb.b);
}

class WidgetFactories : public ScreenFixture {};

TEST_F(WidgetFactories, TextFactoriesTakeTheirFamilyAndPaletteRole) {
  for (const bool dark : {false, true}) {
    usePlatform(4, dark);
    const shell_state::ModuleState& state = shell_state::moduleState();
    struct Case {
      ui::Widget widget;
      shell_state::Rgb color;
      bool mono;
    };
    const Case cases[] = {
        {headingText("Heading", 14), state.palette.textColor, false},
        {dimText("Dim", 12), state.palette.dimColor, false},
        {mutedText("Muted", 11), state.palette.mutedColor, false},
        {monoText("Mono", 13), state.palette.textColor, true},
        {dimMonoText("Dim mono", 11), state.palette.dimColor, true},
    };
    const double sizes[] = {14, 12, 11, 13, 11};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(ui::textOf(c.widget));
      EXPECT_EQ(probe::textColor(c.widget), roleColor(c.color));
      EXPECT_DOUBLE_EQ(c.widget->font().pointSizeF(), sizes[i]);
      EXPECT_EQ(c.widget->font().weight(), QFont::Normal);
      // "JetBrains Mono" is installed here; "Rubik" is not, so interface text falls back to
      // the system font.
      const QString expectedFamily =
          c.mono ? QString("JetBrains Mono")
                 : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
      EXPECT_EQ(c.widget->font().family(), expectedFamily);
      delete c.widget.data();
    }
  }
}

TEST_F(WidgetFactories, BoldHeadingIsTheSystemFontAtWeightHalf) {
  ui::Widget bold = headingText("Your Connections", 16, true);
  EXPECT_DOUBLE_EQ(bold->font().pointSizeF(), 16);
  EXPECT_EQ(bold->font().weight(), ui::qtFontWeight(0.5));
  EXPECT_GT(bold->font().weight(), QFont::Bold);
  EXPECT_EQ(probe::textColor(bold), roleColor(shell_state::moduleState().palette.textColor));
  delete bold.data();
}

TEST_F(WidgetFactories, CodeTextFallsBackToTheSystemFontOrTheFixedOne) {
  const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  struct Case {
    const char* family;
    QString expected;
  };
  const Case cases[] = {{"No Such Mono Font", system}, {"monospace", fixed}, {"monospaced", fixed}};
  for (const Case& c : cases) {
    shell_state::moduleState().monoFont = c.family;
    for (const ui::Widget& w : {monoText("code", 12), dimMonoText("code", 12)}) {
      EXPECT_EQ(w->font().family(), c.expected) << c.family;
      EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 12);
      delete w.data();
    }
  }
}

TEST_F(WidgetFactories, CardIsASurfaceStackWithRadiusAndInsets) {
  ui::Widget c = card(4);
  EXPECT_EQ(probe::spacing(c), 4);
  EXPECT_FALSE(probe::isHorizontal(c));
  EXPECT_EQ(probe::backgroundColor(c), roleColor(shell_state::moduleState().palette.surfaceColor));
  EXPECT_EQ(probe::cornerRadius(c), 10.0);
  EXPECT_EQ(probe::insets(c), (std::vector<int>{14, 16, 14, 16}));
  delete c.data();
}

TEST_F(WidgetFactories, ButtonsKeepTheirLookInBothThemesAndCallTheirAction) {
  for (const bool dark : {false, true}) {
    usePlatform(4, dark);
    int presses = 0;
    ui::Widget accent = accentButton("Save", [&] { ++presses; });
    ui::Widget muted = mutedButton("Cancel", [&] { presses += 10; });
    ui::Widget danger = dangerButton("Remove", [&] { presses += 100; });
    EXPECT_FALSE(probe::isBorderless(accent));
    EXPECT_TRUE(probe::isBorderless(muted));
    EXPECT_TRUE(probe::isBorderless(danger));
    EXPECT_EQ(probe::textColor(accent), rgba(1, 0.624, 0.11));
    EXPECT_EQ(probe::textColor(muted), roleColor(shell_state::moduleState().palette.mutedColor));
    EXPECT_EQ(probe::textColor(danger), rgba(0.91, 0.341, 0.165));
    for (const ui::Widget& b : {accent, muted, danger})
      test_support::pressButton(b);
    EXPECT_EQ(presses, 111);
    for (const ui::Widget& b : {accent, muted, danger})
      delete b.data();
  }
}

TEST_F(WidgetFactories, StatusLineFollowsTheLastWriteAndStaysShown) {
  EXPECT_FALSE(statusShown()) << "hidden until the first message";
  EXPECT_EQ(statusText(), "");

  setStatus("Connection failed: nope", true);
  EXPECT_TRUE(statusShown());
  EXPECT_EQ(probe::textColor(statusLabel()), rgba(0.91, 0.341, 0.165));

  setStatus("Connecting...", false);
  EXPECT_EQ(statusText(), "Connecting...");
  EXPECT_EQ(probe::textColor(statusLabel()), rgba(0.18, 0.769, 0.714));

  setStatus("", false);
  EXPECT_TRUE(statusShown());
  EXPECT_EQ(statusText(), "");
}

TEST_F(WidgetFactories, ServicesWriteTheStatusLine) {
  services::setStatus("Failed to list databases: boom", true);
  EXPECT_TRUE(statusShown());
  EXPECT_EQ(statusText(), "Failed to list databases: boom");
  EXPECT_EQ(probe::textColor(statusLabel()), rgba(0.91, 0.341, 0.165));
}

// Before the status lines are handed over (or once they are gone) a message has nowhere to go:
// writing or hiding one touches no widget, not even lines built earlier, and nothing fails.
TEST_F(WidgetFactories, StatusWithoutAStatusLineChangesNothing) {
  const ui::Widget line = statusLabel();
  const std::unique_ptr<QWidget> workspace(ui::verticalStack(0).data());
  const ui::Widget workspaceLine = statusLineLabel();
  ui::addChild(workspace.get(), workspaceLine);
  connectionWidgets().screenStatusLines = {{workspace.get(), workspaceLine}};
  ui::setHidden(workspace.get(), false);  // the workspace is shown: both lines would be written
  setStatus("before", false);
  ASSERT_EQ(ui::textOf(workspaceLine), "before");

  connectionWidgets().statusLabel = nullptr;
  connectionWidgets().screenStatusLines.clear();
  setStatus("nobody sees this", true);
  services::setStatus("nor this", true);
  for (const ui::Widget& earlier : {line, workspaceLine}) {
    EXPECT_EQ(ui::textOf(earlier), "before");
    EXPECT_EQ(probe::textColor(earlier), rgba(0.18, 0.769, 0.714));
    EXPECT_FALSE(ui::isHidden(earlier));
  }
  hideStatus();
  services::hideStatus();
  EXPECT_FALSE(ui::isHidden(line));
  EXPECT_FALSE(ui::isHidden(workspaceLine));
}

}  // namespace
}  // namespace zanfo::connections
