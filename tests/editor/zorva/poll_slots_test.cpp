#include "editor/zorva/poll_slots.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zanfo::editor::zorva {
namespace {

// An editor that notes its name in a shared log when it is polled, and may act then.
class NamedEditor final : public PolledEditor {
 public:
  NamedEditor(std::string name, std::string& log) : name_(std::move(name)), log_(log) {}
  void flushEvents() override {
    log_ += name_;
    if (onFlush) onFlush();
  }
  std::function<void()> onFlush;

 private:
  std::string name_;
  std::string& log_;
};

struct Editors {
  std::string log;
  NamedEditor a{"a", log}, b{"b", log}, c{"c", log}, d{"d", log}, e{"e", log};
};

TEST(PollSlots, ThreeEditorsArePolledInSlotOrderAndLaterOnesWait) {
  Editors ed;
  PollSlots slots;
  EXPECT_EQ(slots.acquire(&ed.a), 0);
  EXPECT_EQ(slots.acquire(&ed.b), 1);
  EXPECT_EQ(slots.acquire(&ed.c), 2);
  EXPECT_EQ(slots.acquire(&ed.d), -1);
  EXPECT_EQ(slots.acquire(&ed.e), -1);
  EXPECT_EQ(slots.acquire(&ed.b), 1);   // present already: keeps its slot
  EXPECT_EQ(slots.acquire(&ed.d), -1);  // and a waiting editor its place in the line
  EXPECT_EQ(slots.activeEditorCount(), 3);
  EXPECT_EQ(slots.waitingCount(), 2u);

  slots.pollAll();
  EXPECT_EQ(ed.log, "abc");
}

TEST(PollSlots, AReleasedSlotGoesToTheEditorThatWaitedLongest) {
  Editors ed;
  PollSlots slots;
  for (PolledEditor* e : {&ed.a, &ed.b, &ed.c, &ed.d, &ed.e})
    slots.acquire(e);

  slots.release(&ed.b);
  EXPECT_EQ(slots.slotOf(&ed.b), -1);
  EXPECT_EQ(slots.slotOf(&ed.d), 1);
  EXPECT_EQ(slots.slotOf(&ed.e), -1);
  slots.pollAll();
  EXPECT_EQ(ed.log, "adc");

  slots.release(&ed.e);  // leaves the line without ever holding a slot
  slots.release(&ed.a);
  EXPECT_EQ(slots.slotOf(&ed.e), -1);
  EXPECT_EQ(slots.editorInSlot(0), nullptr);
  EXPECT_EQ(slots.activeEditorCount(), 2);
  EXPECT_EQ(slots.acquire(&ed.e), 0);  // a new editor takes the free slot at once

  slots.release(&ed.a);  // not present: nothing changes
  EXPECT_EQ(slots.activeEditorCount(), 3);
  EXPECT_EQ(slots.editorInSlot(-1), nullptr);
  EXPECT_EQ(slots.editorInSlot(3), nullptr);
}

TEST(PollSlots, AnEditorReleasedDuringATickIsNotPolledAfterwards) {
  Editors ed;
  PollSlots slots;
  for (PolledEditor* e : {&ed.a, &ed.b, &ed.c, &ed.d})
    slots.acquire(e);
  // a disposes c while it is polled; d takes c's slot and is polled from the next tick.
  ed.a.onFlush = [&] { slots.release(&ed.c); };
  slots.pollAll();
  EXPECT_EQ(ed.log, "ab");
  ed.a.onFlush = nullptr;
  slots.pollAll();
  EXPECT_EQ(ed.log, "ababd");
}

}  // namespace
}  // namespace zanfo::editor::zorva
