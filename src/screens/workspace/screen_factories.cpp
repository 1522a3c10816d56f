/*
 * Builds the text, card and button widgets that share one look. The text functions other than
 * headingText go through styledText and the button functions through styledButton, so a change in
 * either helper reaches all its callers. Colours come from the module state's palette, except the
 * accent and error colours, which are constants.
 */
#include "screens/workspace/screen_factories.h"

#include <utility>

#include "app/module_state.h"
#include "screens/workspace/colors.h"
#include "ui/ui.h"

namespace zanfo::workspace {
namespace {

ui::Widget styledText(const std::string& text, double size, const std::string& family,
                      const app::Rgb& color) {
  ui::Widget widget = ui::label(text);
  ui::setFontSize(widget, size);
  ui::setFontFamily(widget, family);
  ui::setTextColor(widget, opaque(color));
  return widget;
}

// Takes the action by value and moves it on, so a caller's action passes through to the button
// without a copy here.
ui::Widget styledButton(const std::string& label, ui::Action onPress, bool borderless,
                        const app::Rgb& titleColor) {
  ui::Widget widget = ui::button(label, std::move(onPress));
  if (borderless) ui::setBorderless(widget);
  ui::setTitleColor(widget, opaque(titleColor));
  return widget;
}

// Asked anew by each factory call instead of being kept, so a widget built after a palette or font
// change gets the current values.
const app::ModuleState& state() {
  return app::moduleState();
}

}  // namespace

ui::Widget headingText(const std::string& text, double size, bool bold) {
  ui::Widget widget = ui::label(text);
  ui::setFontSize(widget, size);
  ui::setFontFamily(widget, state().uiFont);
  // The weight call takes a size of its own, so it gets the same one as setFontSize above.
  if (bold) ui::setFontWeight(widget, 0.5, size);
  ui::setTextColor(widget, opaque(state().palette.textColor));
  return widget;
}

ui::Widget dimText(const std::string& text, double size) {
  return styledText(text, size, state().uiFont, state().palette.dimColor);
}

ui::Widget mutedText(const std::string& text, double size) {
  return styledText(text, size, state().uiFont, state().palette.mutedColor);
}

ui::Widget monoText(const std::string& text, double size) {
  return styledText(text, size, state().monoFont, state().palette.textColor);
}

ui::Widget dimMonoText(const std::string& text, double size) {
  return styledText(text, size, state().monoFont, state().palette.dimColor);
}

ui::Widget card(double spacing) {
  ui::Widget stack = ui::verticalStack(spacing);
  ui::setBackgroundColor(stack, opaque(state().palette.surfaceColor));
  ui::setCornerRadius(stack, 10);
  ui::setInsets(stack, {14, 16, 14, 16});
  return stack;
}

// Keeps its border, unlike the muted and danger buttons.
ui::Widget accentButton(const std::string& label, ui::Action onPress) {
  return styledButton(label, std::move(onPress), false, app::kAccent);
}

ui::Widget mutedButton(const std::string& label, ui::Action onPress) {
  return styledButton(label, std::move(onPress), true, state().palette.mutedColor);
}

ui::Widget dangerButton(const std::string& label, ui::Action onPress) {
  return styledButton(label, std::move(onPress), true, app::kError);
}

}  // namespace zanfo::workspace
