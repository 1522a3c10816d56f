#pragma once

#include <QLabel>
#include <QString>
#include <optional>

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
//   possible and inside a word longer than a line. A wrapped label may have a room of a least
//   number of lines (see setLeastRoomLines); the lines its room cannot hold are cut, the last
//   one shown ending in "…".
class TextLabel final : public QLabel {
  Q_OBJECT

 public:
  enum class Fit { kWhole, kElided, kWrapped };

  TextLabel();

  void setVisible(bool visible) override;

  Fit fit() const { return fit_; }
  void setFit(Fit fit);
  // A wrapped label's room: `lines` lines at least, whatever its text, shown or hidden; while
  // it shows, as many as its text needs. Its room changes only while no mouse button is held
  // down, so that nothing moves under a pointer that presses: meanwhile it keeps the room it had,
  // and shows the lines that room holds; once the buttons are up it takes the room its text
  // needs. 0 (the default): no room of its own, the label is as tall as its lines.
  void setLeastRoomLines(int lines);
  // From now on the label takes its room itself, shown or hidden too, so that a text of no more
  // than its least lines moves nothing beside it when it comes or goes. In a vertical stack it
  // takes more only from what the stack can spare (detail::spareHeightAround): never a least
  // size of another child's.
  void keepRoom();

  // The height of the room the label has at `width`, its margins included; -1 for a label
  // without least room lines.
  int roomHeightFor(int width) const;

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
  bool eventFilter(QObject* watched, QEvent* event) override;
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
  // How many lines the text takes at a width of the content, and how many of them show.
  int lineCountAt(int contentWidth) const;
  int shownLineCount(int laidOut, int contentWidth) const;
  // Whether the label has a room of least lines, and whether it takes that room itself.
  bool hasRoom() const { return fit_ == Fit::kWrapped && leastRoomLines_ > 0; }
  bool keepsRoom() const { return hasRoom() && keepsRoom_; }
  // The lines of its room at a width of the content; a line's height and that of `lines` lines,
  // without margins.
  int roomLinesAt(int contentWidth) const;
  double lineStep() const;
  int heightOfLines(int lines) const;
  // The lines a kept room may reach now, with what its stack can spare.
  int mostRoomLines() const;
  // Keeps the room as it is until the mouse buttons are up, when one is held down now; asked
  // just before what the room follows changes.
  void holdRoomWhilePressed();
  void releaseRoom();

  Fit fit_ = Fit::kWhole;
  QString whole_;
  qsizetype shownLength_ = 0;  // characters of whole_ before the "…" (all of it when whole)
  int leastRoomLines_ = 0;     // 0: no room of its own
  bool selectable_ = false;
  bool keepsRoom_ = false;
  std::optional<int> heldRoomLines_;  // the room kept while a mouse button is held down
  int lastMostRoomLines_ = -1;        // what mostRoomLines answered when last asked
  bool elisionStale_ = false;         // the shown text awaits the label's next showing
  mutable int lineWidth_ = -1;        // lineWidth() once measured for the text and font
};

}  // namespace zanfo::ui::detail
