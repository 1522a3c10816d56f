#pragma once

#include <QColor>
#include <optional>
#include <string>
#include <vector>

#include "ui/widget.h"

// Reading back what the screens built: the widget tree in order, texts, colours and fonts.
namespace zanfo::connections::probe {

// Every widget under `container` (not itself), depth first in the order of the stacks.
std::vector<ui::Widget> descendants(const ui::Widget& container);

// The widgets under `container` whose text (label, button title or field text) is `text`.
std::vector<ui::Widget> allWithText(const ui::Widget& container, const std::string& text);
// The only such widget; a test failure when there is none or several.
ui::Widget withText(const ui::Widget& container, const std::string& text);

// The text fields under `container`, in order.
std::vector<ui::Widget> fields(const ui::Widget& container);

std::optional<QColor> textColor(const ui::Widget& widget);
std::optional<QColor> backgroundColor(const ui::Widget& widget);
std::optional<double> cornerRadius(const ui::Widget& widget);
// Top, left, bottom, right.
std::optional<std::vector<int>> insets(const ui::Widget& widget);
int spacing(const ui::Widget& stack);
bool isHorizontal(const ui::Widget& stack);
bool isBorderless(const ui::Widget& button);
bool isButton(const ui::Widget& widget);
bool isSpacer(const ui::Widget& widget);

QColor rgba(double r, double g, double b, double a = 1);

}  // namespace zanfo::connections::probe
