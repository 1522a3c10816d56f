#pragma once

#include <memory>
#include <string_view>

#include "ui/widget.h"

namespace zanfo::ui::detail {

// Runs an action as a turn of the run loop of its own, so that no exception reaches Qt: a
// failure ends the action and writes one line to standard error; a wait in place that was given
// up ends it silently. `what` names the action in
// that line.
void runGuarded(std::string_view what, const std::function<void()>& action);

// Holds an action so that the closure and the values it captured stay alive while it runs,
// even when the action clears the container of its own widget.
template <typename Fn>
auto shareAction(Fn action) {
  return std::make_shared<Fn>(std::move(action));
}

}  // namespace zanfo::ui::detail
