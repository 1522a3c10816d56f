#include "screens/connections/widget_factories.h"

#include <utility>

#include "app/module_state.h"
#include "ui/buttons.h"
#include "ui/stacks.h"
#include "ui/styling.h"
#include "ui/text.h"

namespace zanfo::connections {
namespace {

ui::Widget styledText(const std::string& text, double size, const std::string& family,
                      const app::Rgb& color) {
  ui::Widget widget = ui::label(text);
  ui::setFontSize(widget, size);
  ui::setFontFamily(widget, family);
  ui::setTextColor(widget, colorOf(color));
  return widget;
}

const app::Palette& palette() {
  return app::moduleState().palette;
}

}  // namespace

ui::Color colorOf(const app::Rgb& rgb, double alpha) {
  return {rgb.r, rgb.g, rgb.b, alpha};
}

ui::Widget headingText(const std::string& text, double size, bool bold) {
  ui::Widget widget = ui::label(text);
  ui::setFontSize(widget, size);
  ui::setFontFamily(widget, app::moduleState().uiFont);
  if (bold) ui::setFontWeight(widget, 0.5, size);
  ui::setTextColor(widget, colorOf(palette().textColor));
  return widget;
}

ui::Widget dimText(const std::string& text, double size) {
  return styledText(text, size, app::moduleState().uiFont, palette().dimColor);
}

ui::Widget mutedText(const std::string& text, double size) {
  return styledText(text, size, app::moduleState().uiFont, palette().mutedColor);
}

ui::Widget monoText(const std::string& text, double size) {
  return styledText(text, size, app::moduleState().monoFont, palette().textColor);
}

ui::Widget dimMonoText(const std::string& text, double size) {
  return styledText(text, size, app::moduleState().monoFont, palette().dimColor);
}

ui::Widget card(double spacing) {
  ui::Widget stack = ui::verticalStack(spacing);
  ui::setBackgroundColor(stack, colorOf(palette().surfaceColor));
  ui::setCornerRadius(stack, 10);
  ui::setInsets(stack, {14, 16, 14, 16});
  return stack;
}

ui::Widget accentButton(const std::string& label, ui::Action onPress) {
  ui::Widget button = ui::button(label, std::move(onPress));
  ui::setTitleColor(button, colorOf(app::kAccent));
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
  ui::setBorderless(button);
  ui::setTitleColor(button, colorOf(app::kError));
  return button;
}

}  // namespace zanfo::connections
