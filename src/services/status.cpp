#include "services/status.h"

namespace zanfo::services {
namespace {

struct StatusState {
  StatusHandler handler;
  StatusLine last;
};

StatusState& statusState() {
  static StatusState state;
  return state;
}

}  // namespace

void setStatus(const std::string& text, bool isError) {
  StatusState& state = statusState();
  state.last = StatusLine{text, isError, true};
  if (!state.handler) return;
  try {
    state.handler(text, isError);
  } catch (...) {
    // The status line never fails its caller; the text is kept above all the same.
  }
}

void setStatusHandler(StatusHandler handler) {
  statusState().handler = std::move(handler);
}

const StatusLine& lastStatus() {
  return statusState().last;
}

void resetStatus() {
  statusState() = StatusState{};
}

}  // namespace zanfo::services
