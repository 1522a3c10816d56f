/*
 * Checks dark-mode detection against hand-built palettes, then checks that the system queries
 * built for the application give the same answer for its live palette.
 */
#include "app/system_queries.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace zanfo::app {
namespace {

QPalette paletteOf(QColor window, QColor text) {
  QPalette palette;
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  return palette;
}

TEST(DarkModeTest, AWindowDarkerThanItsTextIsADarkAppearance) {
  struct Case {
    const char* name;
    QColor window;
    QColor text;
    int dark;
  };
  const Case cases[] = {
      {"light default", QColor(239, 239, 239), Qt::black, 0},
      {"white on black", Qt::black, Qt::white, 1},
      {"dark grey theme", QColor(0x2b, 0x2b, 0x2b), QColor(0xdd, 0xdd, 0xdd), 1},
      {"mid grey, darker text", QColor(128, 128, 128), QColor(40, 40, 40), 0},
      {"mid grey, lighter text", QColor(110, 110, 110), QColor(230, 230, 230), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(darkModeOf(paletteOf(c.window, c.text)), c.dark) << c.name;
  }
}

TEST(DarkModeTest, TheBuildsQueriesAskNoIdiomAndTakeThePlatformConstant) {
  const shell_state::SystemQueries queries = buildSystemQueries();
  EXPECT_EQ(queries.platformId, 4);
  ASSERT_TRUE(queries.deviceIdiom);
  EXPECT_EQ(queries.deviceIdiom(), 0);
  ASSERT_TRUE(queries.darkMode);
  // Compared with the live palette rather than a fixed 0 or 1, so the test holds on light and dark
  // desktops alike.
  EXPECT_EQ(queries.darkMode(), darkModeOf(QGuiApplication::palette()));
}

}  // namespace
}  // namespace zanfo::app
