#pragma once

#include <QWidget>

namespace zanfo::ui::detail {

// What a stack needs to know about a child to place it, kept on the child as dynamic
// properties so that it can be set before or after the child is added.
inline constexpr char kKindProperty[] = "zanfoKind";
inline constexpr char kHuggingProperty[] = "zanfoHugging";
inline constexpr char kMatchWidthProperty[] = "zanfoMatchWidth";
inline constexpr char kMatchHeightProperty[] = "zanfoMatchHeight";

enum class Kind { kOther, kSpacer, kDivider, kField };

void setKind(QWidget* widget, Kind kind);
Kind kindOf(const QWidget* widget);

}  // namespace zanfo::ui::detail
