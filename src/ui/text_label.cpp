#include "ui/text_label.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/text_room.h"

namespace zanfo::ui::detail {
namespace {

// Characters measured for a line's width. A longer text is wider than any window, so a prefix
// tells all a layout needs, and a field value of megabytes costs no more than this to place.
constexpr qsizetype kMeasuredLength = 2000;
const QString kEllipsis = QStringLiteral("\u2026");

// Where the prefix of `text` that is measured may end.
qsizetype measuredLength(const QString& text) {
  return graphemeCut(text, kMeasuredLength);
}

// The grapheme boundaries of text[0, length), from 0 up to `length`.
std::vector<qsizetype> graphemeBoundaries(const QString& text, qsizetype length) {
  std::vector<qsizetype> bounds;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.left(length));
  for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
    bounds.push_back(at);
  return bounds;
}

// Breaks the layout's text into lines of `width`, between words where it can and inside a
// word that is longer than a line, one under the other; answers their height.
qreal layOutLines(QTextLayout& layout, int width) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(1, width));
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  return height;
}

}  // namespace

qsizetype graphemeCut(const QString& text, qsizetype limit) {
  if (text.size() <= limit) return text.size();
  // Whether a place is a boundary depends on the characters next to it: a little beyond the
  // limit is enough to look at, and a text of megabytes costs no more than a short one.
  constexpr qsizetype kContext = 64;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.left(limit + kContext));
  finder.setPosition(limit);
  if (!finder.isAtBoundary()) finder.toPreviousBoundary();
  return std::max<qsizetype>(finder.position(), 0);
}

TextLabel::TextLabel() {
  setTextFormat(Qt::PlainText);
}

void TextLabel::setFit(Fit fit) {
  if (fit == fit_) return;
  fit_ = fit;
  // An elided label shows one line; a wrapped one paints its own lines.
  setWordWrap(false);
  if (fit_ == Fit::kElided) {
    elisionStale_ = true;
    if (isVisible()) updateShownText();
  } else {
    shownLength_ = whole_.size();
    QLabel::setText(whole_);
  }
  QSizePolicy policy = sizePolicy();
  policy.setHeightForWidth(fit_ == Fit::kWrapped);
  setSizePolicy(policy);
  updateGeometry();
  update();
}

void TextLabel::setLeastRoomLines(int lines) {
  leastRoomLines_ = std::max(0, lines);
  updateGeometry();
  update();
}

void TextLabel::keepRoom() {
  keepsRoom_ = true;
  QSizePolicy policy = sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  setSizePolicy(policy);
  // What its stack can spare changes with the stack's height and its other children's needs.
  if (parentWidget() != nullptr) parentWidget()->installEventFilter(this);
  updateGeometry();
}

double TextLabel::lineStep() const {
  // Lines are laid out at the font's fractional height; whole pixels per line never fall short.
  return std::max(QFontMetricsF(font()).height(), static_cast<double>(fontMetrics().height()));
}

int TextLabel::heightOfLines(int lines) const {
  return static_cast<int>(std::ceil(lines * lineStep()));
}

int TextLabel::lineCountAt(int contentWidth) const {
  QTextLayout layout(whole_, font());
  layOutLines(layout, contentWidth);
  return layout.lineCount();
}

int TextLabel::mostRoomLines() const {
  const int least = heightOfLines(leastRoomLines_);
  const int spare = spareHeightAround(*this, least + verticalMargins());
  return std::max(leastRoomLines_, static_cast<int>(std::floor((least + spare) / lineStep())));
}

int TextLabel::roomLinesAt(int contentWidth) const {
  if (heldRoomLines_) return *heldRoomLines_;
  const int needed = isHidden() ? 0 : lineCountAt(contentWidth);
  const int lines = std::max(leastRoomLines_, needed);
  return keepsRoom() ? std::min(lines, mostRoomLines()) : lines;
}

int TextLabel::roomHeightFor(int width) const {
  if (!hasRoom()) return -1;
  ensurePolished();  // the margins a style sheet gives it count
  return heightOfLines(roomLinesAt(width - horizontalMargins())) + verticalMargins();
}

int TextLabel::shownLineCount(int laidOut, int contentWidth) const {
  return hasRoom() ? std::min(laidOut, roomLinesAt(contentWidth)) : laidOut;
}

void TextLabel::holdRoomWhilePressed() {
  if (!hasRoom()) return;
  if (heldRoomLines_ && !pointerPressed()) heldRoomLines_.reset();  // a release it missed
  if (heldRoomLines_ || !pointerPressed()) return;
  heldRoomLines_ = roomLinesAt(contentsRect().width() - 2 * margin());
  whenPointerReleased(*this, [this] { releaseRoom(); });
}

void TextLabel::releaseRoom() {
  if (!heldRoomLines_) return;
  heldRoomLines_.reset();
  updateGeometry();
  // updateGeometry tells the stack of a shown label only.
  if (parentWidget() != nullptr && parentWidget()->layout() != nullptr) {
    parentWidget()->layout()->invalidate();
  }
  update();
}

void TextLabel::setVisible(bool visible) {
  const bool changes = visible == isHidden();
  if (changes) holdRoomWhilePressed();
  QLabel::setVisible(visible);
  // A hidden label's room is its least lines: the height its stack keeps for it is asked again.
  if (changes && hasRoom()) updateGeometry();
}

QString TextLabel::wholeText() const {
  return whole_;
}

void TextLabel::setWholeText(const QString& text) {
  holdRoomWhilePressed();
  whole_ = text;
  lineWidth_ = -1;
  shownLength_ = whole_.size();
  if (fit_ == Fit::kWhole) {
    QLabel::setText(whole_);
    return;
  }
  if (fit_ == Fit::kElided) {
    // Cut when the label is laid out and shown, not for each size it passes through before.
    elisionStale_ = true;
    if (isVisible()) updateShownText();
  } else {
    QLabel::setText(whole_);
  }
  updateGeometry();
  update();
}

int TextLabel::horizontalMargins() const {
  const QMargins m = contentsMargins();
  return m.left() + m.right() + 2 * margin();
}

int TextLabel::verticalMargins() const {
  const QMargins m = contentsMargins();
  return m.top() + m.bottom() + 2 * margin();
}

int TextLabel::lineWidth() const {
  if (lineWidth_ < 0) {
    const qsizetype length = measuredLength(whole_);
    // A cut text is as wide as its measured part and then some.
    lineWidth_ = advance(length < whole_.size() ? whole_.left(length) + kEllipsis : whole_);
  }
  return lineWidth_;
}

int TextLabel::advance(const QString& text) const {
  // Text is laid out at fractional widths; a whole pixel less than it needs would break or cut
  // its last character.
  return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
}

QSize TextLabel::sizeHint() const {
  if (fit_ == Fit::kWhole) return QLabel::sizeHint();
  const int width = lineWidth() + horizontalMargins();
  if (fit_ == Fit::kWrapped) return {width, heightForWidth(width)};
  return {width, fontMetrics().height() + verticalMargins()};
}

QSize TextLabel::minimumSizeHint() const {
  if (fit_ == Fit::kWhole) return QLabel::minimumSizeHint();
  const int oneLine = fontMetrics().height() + verticalMargins();
  if (fit_ == Fit::kElided) {
    return {advance(kEllipsis) + horizontalMargins(), oneLine};
  }
  const int least = keepsRoom() ? heightOfLines(leastRoomLines_) + verticalMargins() : oneLine;
  return {fontMetrics().maxWidth() + horizontalMargins(), least};
}

bool TextLabel::hasHeightForWidth() const {
  return fit_ == Fit::kWrapped;
}

int TextLabel::heightForWidth(int width) const {
  if (fit_ != Fit::kWrapped) return QLabel::heightForWidth(width);
  if (keepsRoom()) return roomHeightFor(width);
  QTextLayout layout(whole_, font());
  layOutLines(layout, width - horizontalMargins());
  const int shown = shownLineCount(layout.lineCount(), width - horizontalMargins());
  const qreal height = shown > 0 ? layout.lineAt(shown - 1).rect().bottom() : 0;
  return static_cast<int>(std::ceil(height > 0 ? height : fontMetrics().height())) +
         verticalMargins();
}

void TextLabel::updateShownText() {
  elisionStale_ = false;
  const int room = contentsRect().width() - 2 * margin();
  const qsizetype measured = measuredLength(whole_);
  if (measured == whole_.size() && lineWidth() <= room) {
    shownLength_ = whole_.size();
    if (text() != whole_) QLabel::setText(whole_);
    return;
  }
  // The longest prefix that fits with the "…" after it, ending on a grapheme boundary.
  const std::vector<qsizetype> bounds = graphemeBoundaries(whole_, measured);
  std::size_t low = 0;
  std::size_t high = bounds.size() - 1;
  while (low < high) {
    const std::size_t mid = (low + high + 1) / 2;
    if (advance(whole_.left(bounds[mid]) + kEllipsis) <= room) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  shownLength_ = bounds[low];
  const QString shown = whole_.left(shownLength_) + kEllipsis;
  if (text() != shown) QLabel::setText(shown);
}

void TextLabel::setSelectable() {
  selectable_ = true;
  setCursor(Qt::IBeamCursor);
}

void TextLabel::makeSelectableNow() {
  if (!selectable_ || (textInteractionFlags() & Qt::TextSelectableByMouse) != 0) return;
  // This also lets a click give the label the focus, which Edit > Copy acts on.
  setTextInteractionFlags(Qt::TextSelectableByMouse);
}

bool TextLabel::event(QEvent* event) {
  if (keepsRoom_) {
    if (event->type() == QEvent::ParentAboutToChange && parentWidget() != nullptr) {
      parentWidget()->removeEventFilter(this);
    } else if (event->type() == QEvent::ParentChange && parentWidget() != nullptr) {
      parentWidget()->installEventFilter(this);
    }
  }
  if (event->type() == QEvent::MouseButtonPress && selectable_ &&
      (textInteractionFlags() & Qt::TextSelectableByMouse) == 0) {
    makeSelectableNow();
    // The click that made the label selectable was judged for focus before it arrived here.
    setFocus(Qt::MouseFocusReason);
  }
  return QLabel::event(event);
}

bool TextLabel::eventFilter(QObject* watched, QEvent* event) {
  // The stack resized or lays out again (a child's needs changed): a kept room that reached into
  // what it could spare is asked again, once what it may reach has changed.
  if (watched == parentWidget() && keepsRoom() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
    const int most = mostRoomLines();
    if (most != lastMostRoomLines_) {
      lastMostRoomLines_ = most;
      updateGeometry();
    }
  }
  return QLabel::eventFilter(watched, event);
}

void TextLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  if (fit_ == Fit::kElided) updateShownText();
}

void TextLabel::showEvent(QShowEvent* event) {
  QLabel::showEvent(event);
  if (fit_ == Fit::kElided && elisionStale_) updateShownText();
}

void TextLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange ||
      event->type() == QEvent::StyleChange) {
    lineWidth_ = -1;
    if (fit_ == Fit::kWhole) return;
    if (fit_ == Fit::kElided) {
      elisionStale_ = true;
      if (isVisible()) updateShownText();
    }
    updateGeometry();
  }
}

void TextLabel::paintEvent(QPaintEvent* event) {
  if (fit_ != Fit::kWrapped) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  QTextLayout layout(whole_, font());
  layOutLines(layout, room.width());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  const int shown = shownLineCount(layout.lineCount(), room.width());
  if (shown == layout.lineCount()) {
    layout.draw(&painter, room.topLeft());
    return;
  }
  for (int i = 0; i + 1 < shown; ++i)
    layout.lineAt(i).draw(&painter, room.topLeft());
  // The last line shown takes what is left of the text, as much as fits before the "…".
  const QTextLine last = layout.lineAt(shown - 1);
  const QString rest = whole_.mid(last.textStart(), measuredLength(whole_));
  const QString cut = fontMetrics().elidedText(rest, Qt::ElideRight, room.width());
  painter.drawText(QRectF(room.left(), room.top() + last.y(), room.width(), last.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, cut);
}

QString TextLabel::copiedText() const {
  if (!hasSelectedText()) return {};
  const QString selected = selectedText();
  const qsizetype start = selectionStart();
  if (!isElided() || start < 0 || start + selected.size() <= shownLength_) return selected;
  // The selection reaches the "…": what it stands for is copied with it.
  return whole_.mid(std::min(start, shownLength_));
}

void TextLabel::copy() {
  const QString copied = copiedText();
  if (!copied.isEmpty()) QGuiApplication::clipboard()->setText(copied);
}

void TextLabel::selectAll() {
  makeSelectableNow();
  if ((textInteractionFlags() & Qt::TextSelectableByMouse) != 0) {
    setSelection(0, static_cast<int>(text().size()));
  }
}

void TextLabel::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copy();
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
    event->accept();
    return;
  }
  QLabel::keyPressEvent(event);
}

void TextLabel::contextMenuEvent(QContextMenuEvent* event) {
  makeSelectableNow();
  if ((textInteractionFlags() & Qt::TextSelectableByMouse) == 0) {
    QLabel::contextMenuEvent(event);
    return;
  }
  QMenu menu;
  QAction* copyItem = menu.addAction(QStringLiteral("Copy"), this, &TextLabel::copy);
  copyItem->setEnabled(hasSelectedText());
  menu.addAction(QStringLiteral("Select All"), this, &TextLabel::selectAll);
  menu.exec(event->globalPos());
}

}  // namespace zanfo::ui::detail
