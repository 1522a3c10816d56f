/*
 * Small factories for the shell's labels, colours and buttons, so that the screens style them
 * alike.
 */
#include "app/shell_text.h"

#include <utility>

#include "shell_state/module_state.h"
#include "ui/buttons.h"
#include "ui/text.h"

namespace zanfo::app {

ui::Widget shellLabel(const std::string& text, double size, std::optional<double> weight,
                      std::optional<ui::Color> color) {
  ui::Widget label = ui::label(text);
  ui::setFontSize(label, size);
  // The font is read once, as the label is made, so the module state must be set up before the
  // first label; startUp does so before it builds the screens.
  ui::setFontFamily(label, shell_state::moduleState().uiFont);
  if (weight) ui::setFontWeight(label, *weight, size);
  if (color) ui::setTextColor(label, *color);
  return label;
}

ui::Color withAlpha(const shell_state::Rgb& rgb, double alpha) {
  return {rgb.r, rgb.g, rgb.b, alpha};
}

ui::Widget plainButton(const std::string& title, ui::Action onPress, ui::Color titleColor) {
  ui::Widget button = ui::button(title, std::move(onPress));
  ui::setBorderless(button, true);
  ui::setTitleColor(button, titleColor);
  return button;
}

}  // namespace zanfo::app
