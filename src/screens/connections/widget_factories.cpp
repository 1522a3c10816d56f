/*
 * Makes labels, cards and buttons that share one look. Most text goes through a single helper that
 * takes a family and a colour role, while headings are built separately because they may need a
 * weight. Palette roles are looked up afresh on each call, whereas the accent and error colours
 * are constants that stay the same whatever the palette holds.
 */
#include "screens/connections/widget_factories.h"

#include <utility>

#include "shell_state/module_state.h"
#include "ui/buttons.h"
#include "ui/stacks.h"
#include "ui/styling.h"
#include "ui/text.h"

namespace zanfo::connections {
namespace {

// Sets no weight, so the text stays in the family given.
ui::Widget styledText(const std::string& text, double size, const std::string& family,
                      const shell_state::Rgb& color) {
  ui::Widget widget = ui::label(text);
  ui::setFontSize(widget, size);
  ui::setFontFamily(widget, family);
  ui::setTextColor(widget, colorOf(color));
  return widget;
}

const shell_state::Palette& palette() {
  return shell_state::moduleState().palette;
}

}  // namespace

// Rgb carries no opacity of its own, so alpha goes through unchanged: 0.8 gives a slightly faded
// version of the same role.
ui::Color colorOf(const shell_state::Rgb& rgb, double alpha) {
  return {rgb.r, rgb.g, rgb.b, alpha};
}

ui::Widget headingText(const std::string& text, double size, bool bold) {
  ui::Widget widget = ui::label(text);
  ui::setFontSize(widget, size);
  ui::setFontFamily(widget, shell_state::moduleState().uiFont);
  // Must stay between the family and the colour: put before setFontFamily, the bold heading would
  // not end in the font the header promises.
  if (bold) ui::setFontWeight(widget, 0.5, size);
  ui::setTextColor(widget, colorOf(palette().textColor));
  return widget;
}

ui::Widget dimText(const std::string& text, double size) {
  return styledText(text, size, shell_state::moduleState().uiFont, palette().dimColor);
}

ui::Widget mutedText(const std::string& text, double size) {
  return styledText(text, size, shell_state::moduleState().uiFont, palette().mutedColor);
}

ui::Widget monoText(const std::string& text, double size) {
  return styledText(text, size, shell_state::moduleState().monoFont, palette().textColor);
}

ui::Widget dimMonoText(const std::string& text, double size) {
  return styledText(text, size, shell_state::moduleState().monoFont, palette().dimColor);
}

ui::Widget card(double spacing) {
  ui::Widget stack = ui::verticalStack(spacing);
  ui::setBackgroundColor(stack, colorOf(palette().surfaceColor));
  ui::setCornerRadius(stack, 10);
  ui::setInsets(stack, {14, 16, 14, 16});
  return stack;
}

ui::Widget accentButton(const std::string& label, ui::Action onPress) {
  // The action is taken by value and moved on, so onPress must not be used after this line.
  ui::Widget button = ui::button(label, std::move(onPress));
  ui::setTitleColor(button, colorOf(shell_state::kAccent));
  return button;
}

ui::Widget mutedButton(const std::string& label, ui::Action onPress) {
  ui::Widget button = ui::button(label, std::move(onPress));
  ui::setBorderless(button);
  ui::setTitleColor(button, colorOf(palette().mutedColor));
  return button;
}

ui::Widget dangerButton(const std::string& label, ui::Action onPress) {
  ui::Widget button = ui::button(label, std::move(onPress));
  // This call is what sets the muted and danger buttons apart from the accent one, which keeps its
  // border.
  ui::setBorderless(button);
  ui::setTitleColor(button, colorOf(shell_state::kError));
  return button;
}

}  // namespace zanfo::connections
