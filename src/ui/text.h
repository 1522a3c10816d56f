#pragma once

#include <string>
#include <vector>

#include "ui/widget.h"

namespace zanfo::ui {

// A new non-editable text label showing `text` as plain text (never as markup). It keeps the
// width of its whole text until given another fit.
Widget label(const std::string& text);

// How a label takes a row or column narrower than its text:
// - kWhole: never narrower than its whole text (the default);
// - kElided: one line, cut at the end with "…"; textOf still answers the whole text, and a
//   copied selection that reaches the "…" carries the rest of the text with it;
// - kWrapped: as many lines as the width needs, broken between words where it can and inside
//   a word that is longer than a line.
enum class TextFit { kWhole, kElided, kWrapped };
void setTextFit(const Widget& label, TextFit fit);

// A wrapped label gets a room of at least `lines` lines, whatever its text, shown or hidden, and
// while it shows, of every line its text needs: a message shows whole, and gives the lines back
// when a shorter one comes or it hides. Its room never changes while a mouse button is held
// down, so that nothing moves under a pointer that presses: until the buttons are up it shows
// the lines the room it had holds, the last one shown ending in "…" where more follow. textOf
// still answers the whole text. A label laid over a stack's top inset (layOverTopInset) is as
// tall as its lines, and the inset holds its room.
void setLeastRoomLines(const Widget& label, int lines);

// A wrapped label with a room of least lines takes that room itself from now on, shown or hidden:
// what stands beside it never moves when a text of no more lines comes, goes or changes. In a
// vertical stack it takes more lines only from what the stack can spare beyond every other
// child's least height; the lines that do not fit are cut, the last one shown ending in "…". Its
// text starts at the top of its room.
void keepRoom(const Widget& label);

// Keeps the label at least as wide as the widest of `texts`, so that a label that shows one or
// another of them (a chevron) never moves what stands after it. Measured in the label's font as
// it is now: set the font first.
void reserveWidthFor(const Widget& label, const std::vector<std::string>& texts);

// Lets the mouse select a label's text, which Edit > Copy then copies.
void setSelectable(const Widget& label);

// The text shown while the pointer rests on the widget or on a child of it that has none of
// its own, as plain text. A long text is wrapped, and cut after a few thousand characters.
void setToolTip(const Widget& widget, const std::string& text);

// Replaces the text of a label, a button's title or a field's text. Setting a field's text
// does not call the field's action.
void setText(const Widget& widget, const std::string& text);

// The text of a label, a button's title or a field's text ("" when nothing is typed; a
// placeholder is never the text). "" for other widgets.
std::string textOf(const Widget& widget);

// Font rules, applied in the order size, family, weight:
// - the size selects the system font at that size, replacing any family set before;
// - the family keeps the current size (13 points when no font was set yet); "monospace" and
//   "monospaced" select the system's fixed-pitch font, a family that is not installed selects
//   the system font;
// - the weight, on AppKit's scale from -1 to 1 (0 regular, 0.4 bold), selects the system font
//   at `size` and that weight, replacing any family set before.
void setFontSize(const Widget& widget, double size);
void setFontFamily(const Widget& widget, const std::string& family);
void setFontWeight(const Widget& widget, double weight, double size);

// The colour of a label's or a field's text, or of a button's title.
void setTextColor(const Widget& widget, Color color);

// The Qt font weight (1..1000, 400 regular, 700 bold) for a weight on AppKit's system-font
// scale, interpolated between AppKit's named weights.
int qtFontWeight(double appKitWeight);

}  // namespace zanfo::ui
