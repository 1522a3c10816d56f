#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

namespace zanfo::ui {

// A handle to a widget of the toolkit. It does not own the widget: a widget belongs to the
// container it has been added to (or, until then, to the toolkit's holder of unplaced widgets,
// which lives as long as the application). A handle whose widget is gone reads as null, and
// every operation of this layer ignores a null handle.
using Widget = QPointer<QWidget>;

using Action = std::function<void()>;
using TextAction = std::function<void(const std::string&)>;

// Red, green, blue and alpha, each from 0 to 1.
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
};

// Edge insets pad the content of the widget they are set on.
struct Insets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
};

// Stack alignment across the stack's axis, in AppKit's NSLayoutAttribute numbers.
namespace alignment {
inline constexpr int kNotAnAttribute = 0;  // laid out here as filling the cross axis
inline constexpr int kLeft = 1;
inline constexpr int kRight = 2;
inline constexpr int kTop = 3;
inline constexpr int kBottom = 4;
inline constexpr int kLeading = 5;
inline constexpr int kTrailing = 6;
inline constexpr int kWidth = 7;
inline constexpr int kHeight = 8;
inline constexpr int kCenterX = 9;
inline constexpr int kCenterY = 10;
inline constexpr int kLastBaseline = 11;
inline constexpr int kFirstBaseline = 12;
}  // namespace alignment

// Stack distribution along the stack's axis, in AppKit's NSStackViewDistribution numbers.
namespace distribution {
inline constexpr int kGravityAreas = -1;  // the default: children packed at the start
inline constexpr int kFill = 0;
inline constexpr int kFillEqually = 1;
inline constexpr int kFillProportionally = 2;
inline constexpr int kEqualSpacing = 3;
inline constexpr int kEqualCentering = 4;
}  // namespace distribution

// Content-hugging priorities the screens use: 750 keeps a widget at its own size along its
// stack, 1 lets it take the room that is left. Below kHuggingDefault counts as stretching.
inline constexpr int kHuggingHigh = 750;
inline constexpr int kHuggingLowest = 1;
inline constexpr int kHuggingDefault = 250;

}  // namespace zanfo::ui
