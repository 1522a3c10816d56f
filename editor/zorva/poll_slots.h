#pragma once

#include <array>
#include <cstdint>
#include <deque>

namespace zanfo::editor::zorva {

// What the poll loop asks of an editor on every tick: drain its view's input, render what
// changed, put the cursor back and ask for a redraw.
class PolledEditor {
 public:
  virtual ~PolledEditor() = default;
  virtual void flushEvents() = 0;
};

// The editors the 8 ms poll loop visits: at most kSlots at once, each in a numbered slot. An
// editor that finds every slot taken waits, in the order editors came, and takes the first slot
// that a released editor frees, so every live editor is polled once fewer than kSlots editors
// are ahead of it. The slots do not own their editors: an editor leaves (release) before it is
// destroyed.
class PollSlots {
 public:
  static constexpr int kSlots = 3;

  // The slot the editor now holds (0, 1 or 2), or -1 while it waits for one. An editor already
  // present keeps its place.
  int acquire(PolledEditor* editor);
  // Takes the editor out of its slot or of the waiting line; the first waiting editor takes a
  // freed slot. An editor that is not present changes nothing.
  void release(PolledEditor* editor);
  // The editor's slot, -1 when it holds none.
  int slotOf(const PolledEditor* editor) const;

  // One tick: flushEvents on the editor of slot 0, 1 and 2, in this order. An editor released
  // during the tick is not visited afterwards; one that takes a slot during the tick is visited
  // from the next tick on.
  void pollAll();

  PolledEditor* editorInSlot(int slot) const;
  // The number of slots taken.
  std::int64_t activeEditorCount() const;
  std::size_t waitingCount() const { return waiting_.size(); }

 private:
  std::array<PolledEditor*, kSlots> slots_{};
  std::deque<PolledEditor*> waiting_;
};

}  // namespace zanfo::editor::zorva
