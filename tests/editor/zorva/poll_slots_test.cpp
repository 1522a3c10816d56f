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
  PollSlots pollSlots;
  EXPECT_EQ(pollSlots.acquire(&ed.a), 0);
  EXPECT_EQ(pollSlots.acquire(&ed.b), 1);
  EXPECT_EQ(pollSlots.acquire(&ed.c), 2);
  EXPECT_EQ(pollSlots.acquire(&ed.d), -1);
  EXPECT_EQ(pollSlots.acquire(&ed.e), -1);
  EXPECT_EQ(pollSlots.acquire(&ed.b), 1);   // present already: keeps its slot
  EXPECT_EQ(pollSlots.acquire(&ed.d), -1);  // and a waiting editor its place in the line
  EXPECT_EQ(pollSlots.activeEditorCount(), 3);
  EXPECT_EQ(pollSlots.waitingCount(), 2u);

  pollSlots.pollAll();
  EXPECT_EQ(ed.log, "abc");
}

TEST(PollSlots, AReleasedSlotGoesToTheEditorThatWaitedLongest) {
  Editors ed;
  PollSlots pollSlots;
  for (PolledEditor* e : {&ed.a, &ed.b, &ed.c, &ed.d, &ed.e})
    pollSlots.acquire(e);

  pollSlots.release(&ed.b);
  EXPECT_EQ(pollSlots.slotOf(&ed.b), -1);
  EXPECT_EQ(pollSlots.slotOf(&ed.d), 1);
  EXPECT_EQ(pollSlots.slotOf(&ed.e), -1);
  pollSlots.pollAll();
  EXPECT_EQ(ed.log, "adc");

  pollSlots.release(&ed.e);  // leaves the line without ever holding a slot
  pollSlots.release(&ed.a);
  EXPECT_EQ(pollSlots.slotOf(&ed.e), -1);
  EXPECT_EQ(pollSlots.editorInSlot(0), nullptr);
  EXPECT_EQ(pollSlots.activeEditorCount(), 2);
  EXPECT_EQ(pollSlots.acquire(&ed.e), 0);  // a new editor takes the free slot at once

  pollSlots.release(&ed.a);  // not present: nothing changes
  EXPECT_EQ(pollSlots.activeEditorCount(), 3);
  EXPECT_EQ(pollSlots.editorInSlot(-1), nullptr);
  EXPECT_EQ(pollSlots.editorInSlot(3), nullptr);
}

TEST(PollSlots, AnEditorReleasedDuringATickIsNotPolledAfterwards) {
  Editors ed;
  PollSlots pollSlots;
  for (PolledEditor* e : {&ed.a, &ed.b, &ed.c, &ed.d})
    pollSlots.acquire(e);
  // a disposes c while it is polled; d takes c's slot and is polled from the next tick.
  ed.a.onFlush = [&] { pollSlots.release(&ed.c); };
  pollSlots.pollAll();
  EXPECT_EQ(ed.log, "ab");
  ed.a.onFlush = nullptr;
  pollSlots.pollAll();
  EXPECT_EQ(ed.log, "ababd");
}

}  // namespace
}  // namespace zanfo::editor::zorva
