/*
 * Records the last status and passes each change on to a replaceable handler. The record is
 * written before the handler runs, so lastStatus is right even when no handler is installed or the
 * handler throws.
 */
#include "services/status.h"

namespace zanfo::services {
namespace {

struct StatusState {
  StatusHandler handler;
  std::function<void()> hideHandler;
  StatusLine last;
};

StatusState& statusState() {
  static StatusState state;
  return state;
}

// The status line never fails its caller; what was written is kept all the same.
template <typename Call>
void quietly(const Call& call) {
  try {
    call();
  } catch (...) {
  }
}

}  // namespace

void setStatus(const std::string& text, bool isError) {
  StatusState& state = statusState();
  state.last = StatusLine{text, isError, true};
  if (state.handler) quietly([&] { state.handler(text, isError); });
}

void setStatusHandler(StatusHandler handler) {
  statusState().handler = std::move(handler);
}

void hideStatus() {
  StatusState& state = statusState();
  // Only the flag changes: after setStatus("x", true) and hideStatus(), lastStatus still gives "x"
  // with isError true.
  state.last.shown = false;
  if (state.hideHandler) quietly(state.hideHandler);
}

void setStatusHideHandler(std::function<void()> handler) {
  statusState().hideHandler = std::move(handler);
}

// Refers to the live record: a later setStatus, hideStatus or resetStatus changes what the caller
// sees.
const StatusLine& lastStatus() {
  return statusState().last;
}

void resetStatus() {
  statusState() = StatusState{};
}

}  // namespace zanfo::services
