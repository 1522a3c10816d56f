#include "app/module_state.h"

#include <gtest/gtest.h>

namespace zanfo::app {
namespace {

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
    int idiomAsked = 0;
    initModuleState({c.platformId, [&] { return ++idiomAsked, c.idiom; }, [] { return 0; }});
    const ModuleState& s = moduleState();
    SCOPED_TRACE(c.platformId);
    EXPECT_EQ(s.isIOS, c.isIOS);
    EXPECT_EQ(s.isWeb, c.isWeb);
    EXPECT_EQ(s.isTablet, c.isTablet);
    EXPECT_EQ(s.isHandset, c.isHandset);
    EXPECT_EQ(s.monoFont, c.monoFont);
    EXPECT_EQ(s.uiFont, c.uiFont);
    EXPECT_EQ(idiomAsked, c.platformId == 1 ? 1 : 0);  // only iOS asks for the device idiom
    EXPECT_EQ(s.explorerVisible, !c.isHandset);
  }
}

TEST(ModuleStateTest, PaletteFollowsTheAppearanceAtStartUp) {
  initModuleState({4, nullptr, [] { return 1; }});
  EXPECT_EQ(moduleState().palette.bgColor, (Rgb{0.169, 0.176, 0.259}));
  EXPECT_EQ(moduleState().palette.dimColor, paletteFor(false).mutedColor);
  initModuleState({4, nullptr, [] { return 0; }});
  EXPECT_EQ(moduleState().palette.bgColor, (Rgb{1.0, 0.973, 0.941}));
  EXPECT_EQ(moduleState().palette.textColor, paletteFor(true).bgColor);
}

TEST(ModuleStateTest, InitialValuesAreTheNeutralOnes) {
  moduleState().expandedDatabaseIndex = 3;
  moduleState().formPort = std::string("1");
  initModuleState({4, nullptr, nullptr});
  const ModuleState& s = moduleState();
  EXPECT_EQ(s.expandedDatabaseIndex, -1);
  EXPECT_EQ(s.queryFilterText, "{}");
  EXPECT_EQ(s.currentFilter, "{}");
  EXPECT_EQ(s.formPort, "27017");
  EXPECT_EQ(s.formHost, "localhost");
  EXPECT_TRUE(s.connectionIds.empty());
}

}  // namespace
}  // namespace zanfo::app
