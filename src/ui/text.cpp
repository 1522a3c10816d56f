/*
 * Sets and reads the text, fit, font and colour of widgets that callers hold through a Widget
 * handle. Text calls cast the handle to the classes they support and do nothing, or answer an
 * empty string, when none matches. Font calls build a new QFont and replace the widget's whole
 * font, so a later call drops what an earlier one chose, except that setting a family carries the
 * size over. That size is taken from the widget only if its style record says a font was set
 * through here.
 */
#include "ui/text.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "ui/style_state.h"
#include "ui/text_label.h"
#include "ui/unplaced.h"

namespace zanfo::ui {
namespace {

constexpr double kDefaultFontSize = 13;

// Passing the byte count keeps text after an embedded null character.
QString toQString(const std::string& text) {
  return QString::fromUtf8(text.data(), text.size());
}

// Button titles treat "&" as a mnemonic marker; a title shows its text as given.
QString escapeMnemonics(QString title) {
  return title.replace(QLatin1Char('&'), "&&");
}
QString unescapeMnemonics(QString title) {
  // Pairs are replaced from left to right without overlap, so "&&&&" gives "&&", exactly undoing
  // the escaping.
  return title.replace("&&", "&");
}

QFont systemFontAt(double size) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // A size that is zero, negative or not finite leaves the system font at its own size.
  if (std::isfinite(size) && size > 0) font.setPointSizeF(size);
  return font;
}

double currentSize(const QWidget* widget) {
  const detail::StyleState* style = detail::findStyle(widget);
  // Without the mark the widget's font is merely inherited or default, so its size is not taken as
  // chosen.
  if (style == nullptr || !style->hasFont) return kDefaultFontSize;
  // pointSizeF answers -1 for a font sized in pixels.
  return widget->font().pointSizeF() > 0 ? widget->font().pointSizeF() : kDefaultFontSize;
}

// Listing the installed families is slow and every styled label asks, so answers are kept;
// fonts installed while the program runs are not seen.
bool isInstalledFamily(const QString& family) {
  static QHash<QString, bool> known;
  // The folded key lets "Arial" and "ARIAL" share one answer, matching the case-insensitive search
  // below.
  const QString key = family.toCaseFolded();
  if (const auto found = known.constFind(key); found != known.constEnd()) return *found;
  const bool installed = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
  known.insert(key, installed);
  return installed;
}

void setWidgetFont(QWidget* widget, const QFont& font) {
  // currentSize relies on this mark; a font set on the widget directly would be ignored by it.
  detail::styleOf(widget).hasFont = true;
  widget->setFont(font);
}

}  // namespace

Widget label(const std::string& text) {
  auto* widget = detail::adoptUnplaced(new detail::TextLabel());
  widget->setWholeText(toQString(text));
  return widget;
}

void setTextFit(const Widget& label, TextFit fit) {
  // A null pointer casts to null as well, so an empty handle ends here too.
  auto* text = qobject_cast<detail::TextLabel*>(label.data());
  if (text == nullptr) return;
  switch (fit) {
    case TextFit::kWhole:
      text->setFit(detail::TextLabel::Fit::kWhole);
      break;
    case TextFit::kElided:
      text->setFit(detail::TextLabel::Fit::kElided);
      break;
    case TextFit::kWrapped:
      text->setFit(detail::TextLabel::Fit::kWrapped);
      break;
  }
}

void setLeastRoomLines(const Widget& label, int lines) {
  if (auto* text = qobject_cast<detail::TextLabel*>(label.data())) text->setLeastRoomLines(lines);
}

void keepRoom(const Widget& label) {
  if (auto* text = qobject_cast<detail::TextLabel*>(label.data())) text->keepRoom();
}

void reserveWidthFor(const Widget& label, const std::vector<std::string>& texts) {
  auto* text = qobject_cast<QLabel*>(label.data());
  if (text == nullptr) return;
  const QFontMetricsF metrics(text->font());
  double widest = 0;
  for (const std::string& candidate : texts)
    widest = std::max(widest, metrics.horizontalAdvance(toQString(candidate)));
  const QMargins margins = text->contentsMargins();
  // Rounded up so that a fraction of a pixel cuts nothing: a widest text of 41.2 with a margin of
  // 3 and no contents margins gives 42 + 6 = 48. Each call replaces the previous minimum, even
  // with a smaller one.
  text->setMinimumWidth(static_cast<int>(std::ceil(widest)) + margins.left() + margins.right() +
                        2 * text->margin());
}

void setSelectable(const Widget& label) {
  if (auto* textLabel = qobject_cast<detail::TextLabel*>(label.data())) {
    // A TextLabel turns selection on only when first pressed, or when its menu or Select All is
    // used; a plain QLabel gets it at once.
    textLabel->setSelectable();
  } else if (auto* text = qobject_cast<QLabel*>(label.data())) {
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setCursor(Qt::IBeamCursor);
  }
}

void setText(const Widget& widget, const std::string& text) {
  // TextLabel is also a QLabel, so it must be tested first: QLabel's setText would leave its whole
  // text unchanged, and textOf would answer the old one.
  if (auto* textLabel = qobject_cast<detail::TextLabel*>(widget.data())) {
    textLabel->setWholeText(toQString(text));
  } else if (auto* labelWidget = qobject_cast<QLabel*>(widget.data())) {
    labelWidget->setText(toQString(text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget.data())) {
    button->setText(escapeMnemonics(toQString(text)));
  } else if (auto* field = qobject_cast<QLineEdit*>(widget.data())) {
    field->setText(toQString(text));
  }
}

std::string textOf(const Widget& widget) {
  if (auto* textLabel = qobject_cast<detail::TextLabel*>(widget.data())) {
    return textLabel->wholeText().toStdString();
  }
  if (auto* labelWidget = qobject_cast<QLabel*>(widget.data())) {
    return labelWidget->text().toStdString();
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget.data())) {
    return unescapeMnemonics(button->text()).toStdString();
  }
  if (auto* field = qobject_cast<QLineEdit*>(widget.data())) return field->text().toStdString();
  return {};
}

void setFontSize(const Widget& widget, double size) {
  if (!widget) return;
  setWidgetFont(widget, systemFontAt(size));
}

void setFontFamily(const Widget& widget, const std::string& family) {
  if (!widget) return;
  // Read before the font is replaced below, which would lose it.
  const double size = currentSize(widget);
  const QString name = toQString(family);
  QFont font;
  if (name == QLatin1String("monospace") || name == QLatin1String("monospaced")) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(size);
  } else if (isInstalledFamily(name)) {
    font = QFont(name);
    font.setPointSizeF(size);
  } else {
    font = systemFontAt(size);
  }
  // A family call resets the weight, which is why the weight has to be set last.
  font.setWeight(QFont::Normal);
  setWidgetFont(widget, font);
}

void setFontWeight(const Widget& widget, double weight, double size) {
  if (!widget) return;
  QFont font = systemFontAt(size);
  // An interpolated weight such as 650 has no named enumerator; the cast passes the number
  // through.
  font.setWeight(static_cast<QFont::Weight>(qtFontWeight(weight)));
  setWidgetFont(widget, font);
}

void setTextColor(const Widget& widget, Color color) {
  if (!widget) return;
  detail::styleOf(widget).textColor =
      detail::toQColor(color.red, color.green, color.blue, color.alpha);
  detail::applyStyle(widget);
}

int qtFontWeight(double appKitWeight) {
  // AppKit's named system-font weights and the CSS-style weights Qt uses for them.
  static constexpr std::array<std::pair<double, double>, 10> kAnchors{{
      {-1.0, 100},  // below ultra light
      {-0.8, 100},  // ultra light
      {-0.6, 200},  // thin
      {-0.4, 300},  // light
      {0.0, 400},   // regular
      {0.23, 500},  // medium
      {0.3, 600},   // semibold
      {0.4, 700},   // bold
      {0.56, 800},  // heavy
      {0.62, 900},  // black
  }};
  // NaN fails every comparison below and would otherwise come out as 900.
  if (!std::isfinite(appKitWeight)) return QFont::Normal;
  const double w = std::clamp(appKitWeight, -1.0, 1.0);
  if (w >= kAnchors.back().first) return 900;
  // Starts at 1 so that an anchor always precedes i. The anchors must stay in strictly ascending
  // order: the first one not below w closes the interval, and equal neighbours would divide by
  // zero.
  for (std::size_t i = 1; i < kAnchors.size(); ++i) {
    const auto [x1, y1] = kAnchors[i];
    if (w <= x1) {
      const auto [x0, y0] = kAnchors[i - 1];
      return static_cast<int>(std::lround(y0 + (w - x0) / (x1 - x0) * (y1 - y0)));
    }
  }
  return 900;
}

}  // namespace zanfo::ui
