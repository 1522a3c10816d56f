/*
 * Checks the text functions on real labels and buttons, reading results back from Qt's own
 * properties, the palette and rendered pixels. The font rules run as a table: each row's function
 * calls the setters on a fresh label, and one parameterised test compares the family, size and
 * weight that result. The order of setter calls matters, because a later size or weight call
 * replaces a family chosen earlier, while a family call keeps the size. Colour is checked apart
 * from fonts, since it takes effect through a style sheet that has to be polished first.
 */
#include "ui/text.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "ui/buttons.h"
#include "ui/styling.h"

namespace zanfo::ui {
namespace {

// Gives null when the widget is not a QLabel, so a test asserts on the result once before it
// dereferences it.
QLabel* asLabel(const Widget& widget) {
  return qobject_cast<QLabel*>(widget.data());
}

// Asked of the platform at run time, because the default family differs between systems and cannot
// be written into the table.
QString systemFamily() {
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}
QString fixedFamily() {
  return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

TEST(LabelTest, ShowsItsTextPlainAndReplacesIt) {
  const Widget text = label("<b>not bold</b> & more");
  ASSERT_NE(asLabel(text), nullptr);
  // With Qt's default AutoText the <b> tags would be taken as markup and vanish from what is
  // shown.
  EXPECT_EQ(asLabel(text)->textFormat(), Qt::PlainText);
  EXPECT_EQ(textOf(text), "<b>not bold</b> & more");
  setText(text, "zweite Zeile ✓");
  EXPECT_EQ(textOf(text), "zweite Zeile ✓");
}

TEST(LabelTest, ButtonTitlesKeepAmpersands) {
  const Widget press = button("Edit & Insert", nullptr);
  EXPECT_EQ(textOf(press), "Edit & Insert");
  // QPushButton reads a single & as the mark of a shortcut letter, so the button has to hold it
  // doubled. textOf must undo the doubling, as the line before expects.
  EXPECT_EQ(qobject_cast<QPushButton*>(press.data())->text(), "Edit && Insert");
}

// Each row applies the font operations in the factories' order and names the font expected.
struct FontCase {
  const char* name;
  std::function<void(const Widget&)> apply;
  // A function rather than a string, so that the font database is asked inside the running test
  // and not while the table is being built.
  std::function<QString()> family;
  double size;
  int weight;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on failure instead
// of the raw bytes of the struct.
void PrintTo(const FontCase& c, std::ostream* os) {
  *os << c.name;
}

class FontRulesTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontRulesTest, SelectsTheExpectedFont) {
  const FontCase& c = GetParam();
  const Widget text = label("Sample");
  c.apply(text);
  const QFont font = text->font();
  EXPECT_EQ(font.family(), c.family());
  EXPECT_DOUBLE_EQ(font.pointSizeF(), c.size);
  EXPECT_EQ(font.weight(), c.weight);
}

// Rows that expect this family need it to be available where the tests run: an unknown family is
// expected to give the system font instead.
const QString kInstalled = QStringLiteral("JetBrains Mono");

INSTANTIATE_TEST_SUITE_P(
    Rules, FontRulesTest,
    ::testing::Values(FontCase{"SizeSelectsSystemFont", [](const Widget& w) { setFontSize(w, 16); },
                               systemFamily, 16, QFont::Normal},
                      FontCase{"FamilyKeepsSize",
                               [](const Widget& w) {
                                 // The size comes first on purpose: the family call has to carry
                                 // the 11 points over. The next row leaves this call out and
                                 // expects 13.
                                 setFontSize(w, 11);
                                 setFontFamily(w, "JetBrains Mono");
                               },
                               [] { return kInstalled; }, 11, QFont::Normal},
                      FontCase{"FamilyWithoutFontIs13Points",
                               [](const Widget& w) { setFontFamily(w, "JetBrains Mono"); },
                               [] { return kInstalled; }, 13, QFont::Normal},
                      FontCase{"MonospaceSelectsFixedFont",
                               [](const Widget& w) {
                                 // The generic name stands for the platform's fixed-width font,
                                 // not for a family of that name; the row after this one expects
                                 // the same of "monospaced".
                                 setFontSize(w, 12);
                                 setFontFamily(w, "monospace");
                               },
                               fixedFamily, 12, QFont::Normal},
                      FontCase{"MonospacedSelectsFixedFont",
                               [](const Widget& w) {
                                 setFontSize(w, 12);
                                 setFontFamily(w, "monospaced");
                               },
                               fixedFamily, 12, QFont::Normal},
                      FontCase{"UnknownFamilySelectsSystemFont",
                               [](const Widget& w) {
                                 setFontSize(w, 12);
                                 setFontFamily(w, "No Such Family Zq");
                               },
                               systemFamily, 12, QFont::Normal},
                      FontCase{"SizeReplacesFamily",
                               [](const Widget& w) {
                                 // The reverse of FamilyKeepsSize: setting the size last drops the
                                 // family and returns to the system font.
                                 setFontFamily(w, "JetBrains Mono");
                                 setFontSize(w, 14);
                               },
                               systemFamily, 14, QFont::Normal},
                      FontCase{"WeightReplacesFamily",
                               [](const Widget& w) {
                                 setFontSize(w, 16);
                                 setFontFamily(w, "JetBrains Mono");
                                 // 0.5 lies between 0.4 (700) and 0.56 (800): 700 + 100 * 0.10 /
                                 // 0.16 = 762.5, expected as 763.
                                 setFontWeight(w, 0.5, 16);
                               },
                               systemFamily, 16, 763},
                      FontCase{"FontAfterColourStillApplies",
                               [](const Widget& w) {
                                 setTextColor(w, Color{0.18, 0.769, 0.714, 1});
                                 // Polishing here makes the colour's style sheet take effect
                                 // before the font is set, so the row shows that a style already
                                 // applied does not block later font calls.
                                 w->ensurePolished();
                                 setFontSize(w, 12);
                                 setFontFamily(w, "JetBrains Mono");
                               },
                               [] { return kInstalled; }, 12, QFont::Normal},
                      FontCase{"BoldIsQtBold", [](const Widget& w) { setFontWeight(w, 0.4, 12); },
                               systemFamily, 12, QFont::Bold}),
    [](const auto& info) { return std::string(info.param.name); });

// The pairs cover the fixed points, one value between two of them (0.5), and values beyond both
// ends, which stay at 100 and 900.
TEST(FontWeightTest, MapsAppKitScaleOntoQtWeights) {
  const std::pair<double, int> cases[] = {
      {-1.0, 100}, {-0.8, 100}, {-0.4, 300}, {0.0, 400}, {0.23, 500}, {0.3, 600}, {0.4, 700},
      {0.5, 763},  {0.56, 800}, {0.62, 900}, {1.0, 900}, {7.0, 900},  {-3.0, 100}};
  for (const auto& [appKit, qt] : cases)
    EXPECT_EQ(qtFontWeight(appKit), qt) << appKit;
  // NaN fails every ordered comparison, so it has no place on the scale; regular weight is the
  // expected answer.
  EXPECT_EQ(qtFontWeight(std::numeric_limits<double>::quiet_NaN()), 400);
}

// Counts pixels whose channels are each within 7 levels of the colour. Antialiased glyph edges
// blend with the background and mostly fall outside that, so the count reflects the solid parts of
// the strokes.
int countPixelsNear(const QImage& image, const QColor& color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor p = image.pixelColor(x, y);
      if (std::abs(p.red() - color.red()) < 8 && std::abs(p.green() - color.green()) < 8 &&
          std::abs(p.blue() - color.blue()) < 8) {
        ++count;
      }
    }
  }
  return count;
}

TEST(TextColorTest, ColourReachesThePaletteAndThePaint) {
  const Widget text = label("MMMM");
  setFontSize(text, 30);
  setTextColor(text, Color{0.91, 0.341, 0.165, 1});
  // White is far from the text colour, about (232, 87, 42), so no background pixel can be counted
  // as text.
  setBackgroundColor(text, Color{1, 1, 1, 1});
  text->ensurePolished();
  const QColor expected = QColor::fromRgbF(0.91f, 0.341f, 0.165f);
  // rgb() compares 8-bit channels; comparing QColor objects would also compare their finer
  // internal values.
  EXPECT_EQ(text->palette().color(QPalette::WindowText).rgb(), expected.rgb());
  // The font survives the style sheet that carries the colour.
  EXPECT_DOUBLE_EQ(text->font().pointSizeF(), 30);
  // The label has no layout to size it, so it is fitted to its text before it is grabbed.
  text->adjustSize();
  EXPECT_GT(countPixelsNear(text->grab().toImage(), expected), 20);
}

// Each setter has to return without touching a widget, and reading the text has to give an empty
// string.
TEST(TextColorTest, NullHandlesAreIgnored) {
  const Widget none;
  setText(none, "x");
  setFontSize(none, 10);
  setFontFamily(none, "monospace");
  setFontWeight(none, 0.5, 10);
  setTextColor(none, Color{});
  EXPECT_EQ(textOf(none), "");
}

}  // namespace
}  // namespace zanfo::ui
