// Started where no display can be had, Zanfo says so and exits with a failure, rather than
// aborting as Qt does.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <string>

namespace {

struct DisplayCase {
  const char* name;
  const char* display;  // nullptr: not set at all
  const char* says;
};

class WithoutADisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(WithoutADisplay, ZanfoSaysSoAndExits) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The rest of the environment is inherited, but these go: a platform named in QT_QPA_PLATFORM,
  // such as offscreen, would let Qt start without a display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(name);
  }
  if (GetParam().display) environment.insert("DISPLAY", GetParam().display);
  QProcess zanfo;
  zanfo.setProcessEnvironment(environment);
  zanfo.start(ZANFO_BINARY, {});
  // False if the program never started or still runs after 60 seconds; the assertion then ends the
  // test, as the exit status would mean nothing.
  ASSERT_TRUE(zanfo.waitForFinished(60000));
  const std::string errors = zanfo.readAllStandardError().toStdString();
  // An abort is reported as CrashExit, so this tells a deliberate exit from a crash before the
  // code is compared.
  EXPECT_EQ(zanfo.exitStatus(), QProcess::NormalExit) << errors;
  EXPECT_EQ(zanfo.exitCode(), 1) << errors;
  EXPECT_NE(errors.find(GetParam().says), std::string::npos) << errors;
}

// The name becomes the test's suffix, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Displays, WithoutADisplay,
    testing::Values(DisplayCase{"NoneSet", nullptr,
                                "Zanfo needs a display to open its window: neither DISPLAY nor "
                                "WAYLAND_DISPLAY is set."},
                    DisplayCase{"NoServer", ":9876",
                                "Zanfo needs a display to open its window and could not use one"}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

}  // namespace
