// The editor keeps a grid of equal columns whatever the machine's fonts say: asked for a family
// that is not installed while the system's "monospace" is a proportional family, it still draws
// every character equally wide. Qt reads the font configuration once, when it starts, so each
// case runs the probe program under a configuration of its own.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <string>

namespace {

struct FallbackCase {
  const char* name;
  const char* monospaceFamily;
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
  *os << c.name;
}

// Only the fonts scripts/install-deps installs, with "monospace" mapped to the given family.
std::string fontConfig(const std::string& cacheDir, const std::string& monospace) {
  return R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/jetbrains-mono</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>)" + cacheDir + R"(</cachedir>
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias binding="same"><family>monospace</family><prefer><family>)" +
         monospace + R"(</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
</fontconfig>
)";
}

class FontFallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(FontFallback, DrawsEveryCharacterEquallyWide) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string configPath = dir.filePath("fonts.conf").toStdString();
  std::ofstream(configPath) << fontConfig(dir.filePath("cache").toStdString(),
                                          GetParam().monospaceFamily);

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("FONTCONFIG_FILE", QString::fromStdString(configPath));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess probe;
  probe.setProcessEnvironment(environment);
  probe.start(ZANFO_FONT_FALLBACK_PROBE, QStringList());
  ASSERT_TRUE(probe.waitForFinished(60000));
  ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();

  const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n');
  ASSERT_GE(lines.size(), 2) << lines.join('|').toStdString();
  const QString family = lines[0];
  const QStringList ends = lines[1].split(' ');
  ASSERT_EQ(ends.size(), 2);
  const int narrowEnd = ends[0].toInt();
  const int wideEnd = ends[1].toInt();
  EXPECT_NE(family, "DejaVu Sans");
  EXPECT_GT(wideEnd, 100) << "twenty characters were drawn";
  // Twenty i and twenty M end in the same column, give or take an antialiased edge.
  EXPECT_NEAR(narrowEnd, wideEnd, 4) << family.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    MonospaceFamilies, FontFallback,
    testing::Values(FallbackCase{"FixedPitch", "DejaVu Sans Mono"},
                    FallbackCase{"Proportional", "DejaVu Sans"}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

}  // namespace
