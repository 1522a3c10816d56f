#include <QApplication>
#include <QHelpEvent>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

#include "ui/text.h"
#include "ui/text_label.h"

namespace zanfo::ui {
namespace {

constexpr char kToolTipProperty[] = "zanfoToolTip";
// A tip shows this many characters of a longer text: enough to read what a row cuts, while a
// tip the size of a whole document would only cover the screen.
constexpr qsizetype kToolTipLength = 4000;
// Lines of a tip are about this many average characters wide.
constexpr int kToolTipLineCharacters = 80;

// At most kToolTipLength characters of the text, then "…" when there was more. Only a prefix of
// the UTF-8 is read: a UTF-16 unit takes at most three of its bytes.
QString cutToLength(const std::string& utf8) {
  const std::size_t read = std::min(utf8.size(), static_cast<std::size_t>(3 * kToolTipLength + 3));
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(read));
  const qsizetype cut = detail::graphemeCut(text, kToolTipLength);
  if (cut == text.size() && read == utf8.size()) return text;
  return text.left(cut) + QStringLiteral("\u2026");
}

// The text broken into lines that fit the tip's width, between words where it can and inside
// a word that is longer than a line (compact JSON has no blanks to break at), written as
// escaped rich text so that markup in the text shows as the characters it is.
QString formatTip(const QString& text) {
  const QFont font = QToolTip::font();
  const QFontMetrics metrics(font);
  const int width = metrics.averageCharWidth() * kToolTipLineCharacters;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines << text.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return Qt::convertFromPlainText(lines.join(QLatin1Char('\n')), Qt::WhiteSpacePre);
}

// Shows the tip of a widget, or of the nearest ancestor with one, when a child without a tip
// of its own passes the request up.
class ToolTipFilter final : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const QString tip =
        widget != nullptr ? widget->property(kToolTipProperty).toString() : QString();
    if (tip.isEmpty()) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), formatTip(tip), widget);
    return true;
  }
};

QObject* toolTipFilter() {
  // Owned by the application, so it goes with it.
  static QPointer<QObject> filter;
  if (!filter) filter = new ToolTipFilter(QCoreApplication::instance());
  return filter;
}

}  // namespace

void setToolTip(const Widget& widget, const std::string& text) {
  if (!widget) return;
  // Formatted only when shown: a tip is set on every field row of every card built.
  widget->setProperty(kToolTipProperty, cutToLength(text));
  widget->removeEventFilter(toolTipFilter());
  widget->installEventFilter(toolTipFilter());
}

}  // namespace zanfo::ui
