#pragma once

#include <QLabel>
#include <QString>

namespace zanfo::ui::detail {

// The longest length up to `limit` at which `text` may be cut: a grapheme boundary, so that a
// cut never splits a character or its combining marks. The whole length when it is shorter.
qsizetype graphemeCut(const QString& text, qsizetype limit);

// The label every text widget of this layer is. By default it keeps the width of its whole
// text, as an AppKit label resists compression: its stack never makes it narrower. Two other
// fits let it give way instead:
// - elided: one line, cut at the end with "…" when its stack gives it less room than the text
//   needs. The whole text stays its text; copying a selection that reaches the "…" copies the
//   rest of the whole text with it;
// - wrapped: as many lines as the width its stack gives it needs, broken between words where
//   possible and inside a word longer than a line; or at most a given number of lines, the last
//   of them cut with "…" when the text needs more.
class TextLabel final : public QLabel {
  Q_OBJECT

 public:
  enum class Fit { kWhole, kElided, kWrapped };

  TextLabel();

  Fit fit() const { return fit_; }
  void setFit(Fit fit);
  // The most lines a wrapped label shows; 0 for no bound.
  void setMaximumLines(int lines);
  // From now on a wrapped label with a bound on its lines takes the room of all of them, with
  // any text and hidden too, so that nothing beside it moves when its text changes or it shows.
  void keepRoomForMaximumLines();

  // The height a wrapped label with a bound on its lines takes when it shows all of them, its
  // margins included, whatever its text; -1 for other labels.
  int mostLinesHeight() const;

  // The whole text, whatever part of it is shown.
  QString wholeText() const;
  void setWholeText(const QString& text);

  // Lets the mouse select the text. The machinery for it, and the focus a click gives, come
  // with the first press: a focusable label in every card built would take the focus each
  // time the focused one is dropped, and repaint as it does.
  void setSelectable();

  // Whether the shown text is cut.
  bool isElided() const { return fit_ == Fit::kElided && shownLength_ < whole_.size(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 public slots:
  // What Edit > Copy and Select All reach on the focused label.
  void copy();
  void selectAll();

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The width a line of the whole text takes, measured on a bounded prefix: a text longer
  // than that is wider than any window anyway.
  int lineWidth() const;
  int advance(const QString& text) const;
  int horizontalMargins() const;
  int verticalMargins() const;
  void updateShownText();
  QString copiedText() const;
  void makeSelectableNow();
  // How many of the laid-out lines are shown.
  int shownLineCount(int laidOut) const;
  // Whether the label takes the room of its most lines, and that room's height.
  bool keepsRoom() const { return keepsRoom_ && fit_ == Fit::kWrapped && maximumLines_ > 0; }
  int roomHeight() const;

  Fit fit_ = Fit::kWhole;
  QString whole_;
  qsizetype shownLength_ = 0;  // characters of whole_ before the "…" (all of it when whole)
  int maximumLines_ = 0;       // 0: every line of a wrapped text
  bool selectable_ = false;
  bool keepsRoom_ = false;
  bool elisionStale_ = false;   // the shown text awaits the label's next showing
  mutable int lineWidth_ = -1;  // lineWidth() once measured for the text and font
};

}  // namespace zanfo::ui::detail
