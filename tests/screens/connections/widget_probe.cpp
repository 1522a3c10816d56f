#include "widget_probe.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/placement.h"
#include "ui/stack_widget.h"
#include "ui/stacks.h"
#include "ui/style_state.h"
#include "ui/text.h"

namespace zanfo::connections::probe {
namespace {

void collect(const ui::Widget& container, std::vector<ui::Widget>& out) {
  for (const ui::Widget& child : ui::childrenOf(container)) {
    out.push_back(child);
    collect(child, out);
  }
}

}  // namespace

std::vector<ui::Widget> descendants(const ui::Widget& container) {
  std::vector<ui::Widget> out;
  collect(container, out);
  return out;
}

std::vector<ui::Widget> allWithText(const ui::Widget& container, const std::string& text) {
  std::vector<ui::Widget> found;
  for (const ui::Widget& widget : descendants(container)) {
    if (qobject_cast<QLineEdit*>(widget.data()) != nullptr) continue;
    if (ui::textOf(widget) == text) found.push_back(widget);
  }
  return found;
}

ui::Widget withText(const ui::Widget& container, const std::string& text) {
  const auto found = allWithText(container, text);
  EXPECT_EQ(found.size(), 1u) << "widgets showing \"" << text << "\"";
  return found.empty() ? ui::Widget() : found.front();
}

std::vector<ui::Widget> fields(const ui::Widget& container) {
  std::vector<ui::Widget> found;
  for (const ui::Widget& widget : descendants(container)) {
    if (qobject_cast<QLineEdit*>(widget.data()) != nullptr) found.push_back(widget);
  }
  return found;
}

std::optional<QColor> textColor(const ui::Widget& widget) {
  const auto* style = ui::detail::findStyle(widget.data());
  if (style == nullptr) return std::nullopt;
  return style->textColor;
}

std::optional<QColor> backgroundColor(const ui::Widget& widget) {
  const auto* style = ui::detail::findStyle(widget.data());
  if (style == nullptr) return std::nullopt;
  if (const auto* color = std::get_if<QColor>(&style->background)) return *color;
  return std::nullopt;
}

std::optional<double> cornerRadius(const ui::Widget& widget) {
  const auto* style = ui::detail::findStyle(widget.data());
  if (style == nullptr) return std::nullopt;
  return style->cornerRadius;
}

std::optional<std::vector<int>> insets(const ui::Widget& widget) {
  // A stack pads its children through its layout's margins.
  if (qobject_cast<ui::detail::StackWidget*>(widget.data()) != nullptr && widget->layout()) {
    const QMargins m = widget->layout()->contentsMargins();
    return std::vector<int>{m.top(), m.left(), m.bottom(), m.right()};
  }
  const auto* style = ui::detail::findStyle(widget.data());
  if (style == nullptr || !style->padding) return std::nullopt;
  const QMargins& m = *style->padding;
  return std::vector<int>{m.top(), m.left(), m.bottom(), m.right()};
}

int spacing(const ui::Widget& stack) {
  auto* layout = stack ? qobject_cast<QBoxLayout*>(stack->layout()) : nullptr;
  return layout != nullptr ? layout->spacing() : -1;
}

bool isHorizontal(const ui::Widget& stack) {
  auto* s = qobject_cast<ui::detail::StackWidget*>(stack.data());
  return s != nullptr && !s->isVertical();
}

bool isBorderless(const ui::Widget& button) {
  auto* push = qobject_cast<QPushButton*>(button.data());
  return push != nullptr && push->isFlat();
}

bool isButton(const ui::Widget& widget) {
  return qobject_cast<QAbstractButton*>(widget.data()) != nullptr;
}

bool isSpacer(const ui::Widget& widget) {
  return widget && ui::detail::kindOf(widget.data()) == ui::detail::Kind::kSpacer;
}

QColor rgba(double r, double g, double b, double a) {
  return QColor::fromRgbF(r, g, b, a);
}

}  // namespace zanfo::connections::probe
