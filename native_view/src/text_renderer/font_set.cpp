#include "native_view/src/text_renderer/font_set.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <cmath>
#include <optional>

#include "native_view/src/text_renderer/utf8_text.h"

namespace zanfo::native_view {
namespace {

constexpr double kDefaultSize = 14;
constexpr int kLargestPixelSize = 1000;

// Fonts are sized in pixels so that the grid does not depend on the screen's dots per inch.
int pixel_size(double size) {
  if (!std::isfinite(size)) size = kDefaultSize;
  const double rounded = std::round(size);
  if (rounded < 1) return 1;
  if (rounded > kLargestPixelSize) return kLargestPixelSize;
  return static_cast<int>(rounded);
}

QFont font_at(const QString& family, double size) {
  QFont font(family);
  font.setPixelSize(pixel_size(size));
  return font;
}

bool is_installed(const QString& family) {
  return !family.isEmpty() && QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// The grid needs every character as wide as "M"; "i" is the usual give-away of a proportional
// family.
bool is_monospaced(const QFont& font) {
  const QFontMetricsF metrics(font);
  return std::abs(metrics.horizontalAdvance(QStringLiteral("M")) -
                  metrics.horizontalAdvance(QStringLiteral("i"))) <= 0.5;
}

std::optional<QFont> installed_monospaced(const QString& family, double size) {
  if (!is_installed(family)) return std::nullopt;
  QFont font = font_at(family, size);
  if (!is_monospaced(font)) return std::nullopt;
  return font;
}

QFont system_fixed_font(double size) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(pixel_size(size));
  return font;
}

QFont fallback_regular(double size) {
  for (const char* family : {"Menlo", "Monaco"}) {
    if (auto font = installed_monospaced(QString::fromLatin1(family), size)) return *font;
  }
  QFont fixed = system_fixed_font(size);
  if (is_monospaced(fixed)) return fixed;
  for (const QString& family : QFontDatabase::families()) {
    if (!QFontDatabase::isFixedPitch(family)) continue;
    if (auto font = installed_monospaced(family, size)) return *font;
  }
  return fixed;
}

QFont bold_of(QFont font) {
  font.setBold(true);
  return font;
}

QFont italic_of(QFont font) {
  font.setItalic(true);
  return font;
}

// Headings keep the requested family when it is installed, even when it is proportional; else
// they take Menlo, else the family the regular font resolved to, at the heading's own size.
QFont heading_font(const QString& family, const QFont& regular, double size) {
  if (is_installed(family)) return bold_of(font_at(family, size));
  if (is_installed(QStringLiteral("Menlo"))) return bold_of(font_at(QStringLiteral("Menlo"), size));
  QFont base = regular;
  base.setFamily(QFontInfo(regular).family());
  base.setPixelSize(pixel_size(size));
  return bold_of(base);
}

}  // namespace

FontSet::FontSet(std::string_view family, double size) {
  const QString requested = text_renderer::qstring_of(family);
  if (auto chosen = installed_monospaced(requested, size)) {
    regular = *chosen;
  } else {
    regular = fallback_regular(size);
  }
  bold = bold_of(regular);
  italic = italic_of(regular);
  const double base = std::isfinite(size) ? size : kDefaultSize;
  heading_lg = heading_font(requested, regular, std::round(base * 1.4));
  heading_md = heading_font(requested, regular, std::round(base * 1.15));

  const QFontMetricsF metrics(regular);
  char_width = metrics.horizontalAdvance(QStringLiteral("M"));
  ascent = metrics.ascent();
  descent = metrics.descent();
  leading = metrics.leading();
  line_height = std::ceil(ascent + descent + leading);
}

namespace text_renderer {

double measure_text(const QFont& font, std::string_view text) {
  if (text.empty()) return 0;
  return QFontMetricsF(font).horizontalAdvance(text_renderer::qstring_of(text));
}

}  // namespace text_renderer
}  // namespace zanfo::native_view
