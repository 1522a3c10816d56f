#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/edit_set.h"
#include "editor/core/buffer/gap_text.h"

namespace zanfo::editor {

class LiveText;

// The text of one moment of a buffer, as snapshots and the rope keep it. The buffer changes its
// newest moment in place while nobody else holds it. Once someone does, the next change moves
// the bytes on to a new moment (a move, not a copy) and leaves this one the way back: the edit
// sets that turn the newer text into its own. The moment's bytes are rebuilt from there when it
// is first read, so keeping a moment costs only the size of the changes made since.
class TextMoment {
 public:
  explicit TextMoment(std::string bytes);
  explicit TextMoment(GapText bytes);
  ~TextMoment();
  TextMoment(const TextMoment&) = delete;
  TextMoment& operator=(const TextMoment&) = delete;

  // The bytes of the moment. From this call on the moment keeps bytes of its own: the reference
  // stays valid and unchanged for as long as the moment lives.
  const std::string& text() const;
  std::int64_t length() const;
  // Compares without keeping a rebuilt copy.
  bool hasText(std::string_view text) const;
  // The set that turns the text of `newest` into this moment's, when this moment keeps only the
  // way back to it; nothing when it leads to another moment's bytes. Costs the size of the
  // changes made since, not of the text.
  std::optional<EditSet> wayBackFrom(const TextMoment& newest) const;

 private:
  friend class LiveText;

  // The bytes of the moment, built from the newest moment down the way back.
  std::string rebuild() const;
  // The way back to this moment composed into one set, and the moment with bytes it starts from.
  EditSet composedWayBack(const TextMoment*& newest) const;
  void addWayBack(EditSet inverse);
  // Drops the way back once the moment holds its own bytes.
  void holdBytes(std::string bytes) const;

  mutable GapText _bytes;
  mutable bool _holdsBytes = true;
  // Once handed out by reference, the bytes stay where they are: a change then copies them.
  mutable bool _handedOut = false;
  // The newest moment of a buffer, which the buffer changes in place.
  bool _live = false;
  std::int64_t _length = 0;
  // Without bytes: the next newer moment, and the sets that turn its text into this one's, in
  // the order their changes were made (so applied last to first).
  mutable std::shared_ptr<TextMoment> _newer;
  mutable std::vector<EditSet> _wayBack;
  // The edits and bytes of the way back, and how many of them the last compaction left.
  std::size_t _wayBackSize = 0;
  std::size_t _compactedSize = 0;
};

// A buffer's own text: its newest moment, with the bookkeeping that keeps older moments rebuildable
// without copying the text on a change.
class LiveText {
 public:
  explicit LiveText(std::string bytes);
  ~LiveText();
  LiveText(const LiveText&) = delete;
  LiveText& operator=(const LiveText&) = delete;
  LiveText(LiveText&& other) noexcept = default;
  LiveText& operator=(LiveText&& other) noexcept;

  const GapText& bytes() const { return _moment->_bytes; }
  // The whole text as one string (see GapText::contiguous).
  const std::string& contiguous() const { return _moment->_bytes.contiguous(); }
  // The bytes to change in place, first moved away from anyone who holds the present moment.
  GapText& bytesForChange();
  // Whether an older moment needs the way back from the change being made; asked after
  // bytesForChange, so that a caller builds the inverse only when someone will read it.
  bool keepsWayBack() const;
  // The set that turns the text after the change back into the text before it.
  void recordWayBack(EditSet inverse);

  // How many bytes of the text its changes and whole-text readers have moved or copied since it
  // was made (for tests and benchmarks).
  std::int64_t movedBytes() const {
    return _movedBefore + _moment->_bytes.movedBytes() - _movedBaseline;
  }

  // The present moment, to keep.
  std::shared_ptr<TextMoment> share() const { return _moment; }
  bool isAt(const TextMoment& moment) const { return _moment.get() == &moment; }
  // Makes a kept moment's text the present text.
  void restore(const std::shared_ptr<TextMoment>& moment);

 private:
  std::shared_ptr<TextMoment> previousKeepingWayBack() const;
  void advanceTo(std::shared_ptr<TextMoment> next, const std::shared_ptr<TextMoment>& wayBackFrom);
  // Before the present bytes give way to others that do not continue them (a copy, a restored
  // moment): their count goes to _movedBefore, with what making `next` copied.
  void countMovedUpTo(const TextMoment& next, std::int64_t copied);

  std::shared_ptr<TextMoment> _moment;
  // The moment before the present one, while it still leads to it; it records the way back.
  std::weak_ptr<TextMoment> _previous;
  // What the bytes held before the present ones moved and copied, and the present bytes' count
  // when they took over.
  std::int64_t _movedBefore = 0;
  std::int64_t _movedBaseline = 0;
};

}  // namespace zanfo::editor
