#include "editor/zorva/poll_slots.h"

#include <algorithm>

namespace zanfo::editor::zorva {

int PollSlots::acquire(PolledEditor* editor) {
  if (editor == nullptr) return -1;
  if (const int held = slotOf(editor); held >= 0) return held;
  if (std::find(waiting_.begin(), waiting_.end(), editor) != waiting_.end()) return -1;
  const auto free = std::find(slots_.begin(), slots_.end(), nullptr);
  if (free == slots_.end()) {
    waiting_.push_back(editor);
    return -1;
  }
  *free = editor;
  return static_cast<int>(free - slots_.begin());
}

void PollSlots::release(PolledEditor* editor) {
  if (editor == nullptr) return;
  std::erase(waiting_, editor);
  const int slot = slotOf(editor);
  if (slot < 0) return;
  slots_[static_cast<std::size_t>(slot)] = nullptr;
  if (waiting_.empty()) return;
  slots_[static_cast<std::size_t>(slot)] = waiting_.front();
  waiting_.pop_front();
}

int PollSlots::slotOf(const PolledEditor* editor) const {
  if (editor == nullptr) return -1;
  const auto found = std::find(slots_.begin(), slots_.end(), editor);
  return found == slots_.end() ? -1 : static_cast<int>(found - slots_.begin());
}

void PollSlots::pollAll() {
  // A slot's editor is read again just before its turn, so one released by an earlier editor's
  // flush is never reached, and the snapshot keeps an editor promoted mid-tick for the next one.
  const auto atStart = slots_;
  for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
    PolledEditor* editor = slots_[slot];
    if (editor != nullptr && editor == atStart[slot]) editor->flushEvents();
  }
}

PolledEditor* PollSlots::editorInSlot(int slot) const {
  if (slot < 0 || slot >= kSlots) return nullptr;
  return slots_[static_cast<std::size_t>(slot)];
}

std::int64_t PollSlots::activeEditorCount() const {
  return std::count_if(slots_.begin(), slots_.end(), [](auto* e) { return e != nullptr; });
}

}  // namespace zanfo::editor::zorva
