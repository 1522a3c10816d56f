/*
 * Rebuilds the whole shell with the fixture's start(), whose first argument is the platform id and
 * whose second picks the dark appearance, then reads the About screen's widgets through shell().
 * Texts, font sizes and colours are compared in both appearances, structure and insets on
 * platforms 4 and 2. Expected theme colours come from the palette in the module state, so start()
 * has to run before they are read.
 */
#include "app/about_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell_fixture.h"
#include "shell_state/module_state.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;

class AboutScreenTest : public ShellFixture {};

// Goes through the same probe::rgba as the literal colours, so palette and literal expectations
// compare alike.
QColor roleColor(const shell_state::Rgb& rgb, double alpha = 1) {
  return probe::rgba(rgb.r, rgb.g, rgb.b, alpha);
}

TEST_F(AboutScreenTest, ProductBlockTextsSizesAndColoursInBothAppearances) {
  for (const int dark : {0, 1}) {
    SCOPED_TRACE(dark);
    start(4, dark);
    const ShellWidgets& s = shell();
    const shell_state::Palette& p = shell_state::moduleState().palette;
    struct Line {
      ui::Widget widget;
      const char* text;
      double size;
      QColor color;
    };
    // The tagline's colour is a literal because it stays the same in both appearances; the other
    // lines follow the palette.
    const Line lines[] = {
        {s.aboutNameText, "Zanfo", 32, roleColor(p.textColor)},
        {s.aboutVersionText, "Version 1.0.0", 13, roleColor(p.mutedColor)},
        {s.aboutTaglineText, "MongoDB, finally fast.", 15, probe::rgba(1, 0.624, 0.11)},
        {s.aboutMakerText, kAboutMakerText, 13, roleColor(p.dimColor)},
        {s.aboutWebsiteText, kAboutWebsiteText, 13, roleColor(p.mutedColor)},
        {s.settingsHeadingText, "Settings", 12, roleColor(p.dimColor)},
    };
    for (const Line& line : lines) {
      EXPECT_EQ(ui::textOf(line.widget), line.text);
      EXPECT_DOUBLE_EQ(line.widget->font().pointSizeF(), line.size) << line.text;
      EXPECT_EQ(probe::textColor(line.widget), line.color) << line.text;
    }
    EXPECT_EQ(s.aboutLogoImage->maximumWidth(), 80);
    EXPECT_EQ(probe::backgroundColor(s.aboutScreen), roleColor(p.bgColor));
    EXPECT_EQ(probe::backgroundColor(s.aboutProductCard), roleColor(p.surfaceColor));
    EXPECT_EQ(probe::backgroundColor(s.analyticsCard), roleColor(p.surfaceColor));
    EXPECT_EQ(probe::textColor(s.aboutBackButton), probe::rgba(1, 0.624, 0.11));
  }
}

TEST_F(AboutScreenTest, MakerAndWebsiteLinesAreOurOwnPlainTexts) {
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(std::string(kAboutMakerText).rfind("Made by ", 0), 0u);
  const std::string website = kAboutWebsiteText;
  EXPECT_EQ(website.find("://"), std::string::npos);
  EXPECT_EQ(website.find('/'), std::string::npos);
  EXPECT_NE(website.find('.'), std::string::npos);
}

TEST_F(AboutScreenTest, LayoutByPlatform) {
  start(4);
  const ShellWidgets& s = shell();
  EXPECT_FALSE(shown(s.aboutScreen));
  // Insets read top, side, bottom, side: 40 above, 32 below and 280 on either side.
  EXPECT_EQ(probe::insets(s.aboutColumn), (std::vector<int>{40, 280, 32, 280}));
  // The status label keeps its place as the last child even while hidden, as the check after this
  // one shows.
  EXPECT_EQ(ui::childrenOf(s.aboutColumn),
            (std::vector<ui::Widget>{s.aboutBackRow, s.aboutProductCard, s.settingsHeadingText,
                                     s.analyticsCard, s.aboutStatusLabel}));
  EXPECT_FALSE(shown(s.aboutStatusLabel));
  const auto product = ui::childrenOf(s.aboutProductCard);
  // An assertion, so that the indexing below cannot run past the end.
  ASSERT_EQ(product.size(), 5u);
  EXPECT_EQ(product[0], s.aboutHeaderRow);
  EXPECT_EQ(product[1], s.aboutTaglineText);
  EXPECT_EQ(product[3], s.aboutMakerText);
  EXPECT_EQ(product[4], s.aboutWebsiteText);
  EXPECT_EQ(probe::insets(s.aboutProductCard), (std::vector<int>{28, 32, 24, 32}));
  EXPECT_EQ(probe::insets(s.analyticsCard), (std::vector<int>{20, 28, 20, 28}));
  EXPECT_EQ(probe::cornerRadius(s.aboutProductCard), 14);
  EXPECT_EQ(probe::insets(s.aboutBackButton), std::nullopt);

  start(2);
  EXPECT_EQ(probe::insets(shell().aboutColumn), (std::vector<int>{20, 16, 32, 16}));
  EXPECT_EQ(probe::insets(shell().aboutBackButton), (std::vector<int>{8, 4, 8, 4}));
  // The same 16 that the column has at its sides on this platform.
  EXPECT_DOUBLE_EQ(shell().aboutSideInset, 16);
}

}  // namespace
}  // namespace zanfo::app
