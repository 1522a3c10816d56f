/*
 * Checks how initModuleState fills the state that moduleState() returns, from a platform id and
 * two callbacks, one for the device idiom and one for the appearance. The state is shared by the
 * whole process, so each test initialises it again before reading it. Together the tests cover
 * platform flags and fonts, the palette, and the reset of fields changed earlier.
 */
#include "shell_state/module_state.h"

#include <gtest/gtest.h>

namespace zanfo::app {
namespace {

// `platformId` and `idiom` are fed in; the remaining fields are the expected results.
struct PlatformCase {
  int platformId;
  int idiom;
  bool isIOS, isWeb, isTablet, isHandset;
  const char* monoFont;
  const char* uiFont;
};

TEST(ModuleStateTest, FlagsAndFontsFollowThePlatform) {
  const PlatformCase cases[] = {
      {0, 0, false, false, false, false, "JetBrains Mono", "Rubik"},
      {1, 1, true, false, true, false, "Menlo", ".AppleSystemUIFont"},
      {1, 0, true, false, false, true, "Menlo", ".AppleSystemUIFont"},
      {2, 1, false, false, false, true, "monospace", "Rubik"},
      {3, 0, false, false, false, false, "JetBrains Mono", "Rubik"},
      {4, 0, false, false, false, false, "JetBrains Mono", "Rubik"},
      {5, 0, false, true, false, false, "ui-monospace, Menlo, Monaco, Consolas, monospace",
       "system-ui, -apple-system, sans-serif"},
  };
  for (const auto& c : cases) {
    // Counts calls to the idiom callback, which adds one and then returns the row's idiom.
    // Platform 2 has idiom 1 yet expects a handset, as its idiom is not consulted.
    int idiomAsked = 0;
    shell_state::initModuleState(
        {c.platformId, [&] { return ++idiomAsked, c.idiom; }, [] { return 0; }});
    const shell_state::ModuleState& s = shell_state::moduleState();
    SCOPED_TRACE(c.platformId);
    EXPECT_EQ(s.isIOS, c.isIOS);
    EXPECT_EQ(s.isWeb, c.isWeb);
    EXPECT_EQ(s.isTablet, c.isTablet);
    EXPECT_EQ(s.isHandset, c.isHandset);
    EXPECT_EQ(s.monoFont, c.monoFont);
    EXPECT_EQ(s.uiFont, c.uiFont);
    EXPECT_EQ(idiomAsked, c.platformId == 1 ? 1 : 0);  // only iOS asks for the device idiom
    // The explorer starts hidden on handsets alone: platform 1 shows it with idiom 1 and hides it
    // with idiom 0.
    EXPECT_EQ(s.explorerVisible, !c.isHandset);
  }
}

TEST(ModuleStateTest, PaletteFollowsTheAppearanceAtStartUp) {
  // A null idiom callback will do here because platform 4 never asks for it. Appearance 1 selects
  // the dark background, and the second initialisation with 0 must replace it with the light one.
  shell_state::initModuleState({4, nullptr, [] { return 1; }});
  EXPECT_EQ(shell_state::moduleState().palette.bgColor, (shell_state::Rgb{0.169, 0.176, 0.259}));
  EXPECT_EQ(shell_state::moduleState().palette.dimColor, shell_state::paletteFor(false).mutedColor);
  shell_state::initModuleState({4, nullptr, [] { return 0; }});
  EXPECT_EQ(shell_state::moduleState().palette.bgColor, (shell_state::Rgb{1.0, 0.973, 0.941}));
  EXPECT_EQ(shell_state::moduleState().palette.textColor, shell_state::paletteFor(true).bgColor);
}

TEST(ModuleStateTest, InitialValuesAreTheNeutralOnes) {
  // Values unlike the defaults are set first, so the checks prove that initialising resets them:
  // the index goes from 3 back to -1.
  shell_state::moduleState().expandedDatabaseIndex = 3;
  shell_state::moduleState().formPort = std::string("1");
  shell_state::initModuleState({4, nullptr, nullptr});
  const shell_state::ModuleState& s = shell_state::moduleState();
  EXPECT_EQ(s.expandedDatabaseIndex, -1);
  EXPECT_EQ(s.queryFilterText, "{}");
  EXPECT_EQ(s.currentFilter, "{}");
  EXPECT_EQ(s.formPort, "27017");
  EXPECT_EQ(s.formHost, "localhost");
  EXPECT_TRUE(s.connectionIds.empty());
}

}  // namespace
}  // namespace zanfo::app
