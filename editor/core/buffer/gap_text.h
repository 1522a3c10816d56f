#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zanfo::editor {

// The bytes of a text held as one block with one edit point, so that a change costs the size of
// the change and of the distance from the last one, never the size of the text. The bytes
// inserted at the edit point wait beside the block, and the bytes deleted there leave a hole in
// it; the text is the block up to the edit point, the waiting bytes, then the block behind the
// hole. Moving the edit point moves the bytes it passes over (and the few that wait), nothing
// else. Only a reader of the whole text as one string has the waiting bytes put into the block,
// in place: that moves the bytes behind the edit point once.
//
// Offsets are byte offsets of the text; callers keep them within [0, length()].
class GapText {
 public:
  GapText() = default;
  explicit GapText(std::string bytes) : _block(std::move(bytes)) {}

  std::int64_t length() const {
    return static_cast<std::int64_t>(_block.size() + _side.size()) - _hole;
  }

  // The bytes [from, to) as one view, valid until the next change. A stretch across the edit
  // point is copied: one copy is kept for a stretch across each end of the waiting bytes, so a
  // caller asking for lines gets each line's view for as long as the text does not change.
  std::string_view view(std::int64_t from, std::int64_t to) const;
  std::string copy(std::int64_t from, std::int64_t to) const;
  // The same into `out`, whose room is used again.
  void copyInto(std::string& out, std::int64_t from, std::int64_t to) const;
  std::string copy() const { return copy(0, length()); }
  bool equals(std::string_view text) const;
  // The offset of the first `bytes` that lie wholly within [from, to); none when there are none.
  std::optional<std::int64_t> find(std::string_view bytes, std::int64_t from,
                                   std::int64_t to) const;

  // The whole text as one string, made so in place. Views handed out before may no longer show
  // their bytes.
  const std::string& contiguous() const;
  // The same, to change as a plain string; the edit point starts afresh afterwards.
  std::string& contiguousForChange();

  void insert(std::int64_t at, std::string_view text);
  void erase(std::int64_t from, std::int64_t count);

  // How many bytes of the text have been moved or copied to make room for changes and for
  // readers of the whole text (for tests and benchmarks).
  std::int64_t movedBytes() const { return _moved; }

 private:
  std::int64_t sideEnd() const { return _point + static_cast<std::int64_t>(_side.size()); }
  // Where a byte of the text behind the waiting bytes stands in the block.
  std::int64_t blockIndexBehind(std::int64_t offset) const {
    return offset - static_cast<std::int64_t>(_side.size()) + _hole;
  }
  void moveEditPointTo(std::int64_t offset);
  void moveEditPointRightTo(std::int64_t offset);
  void moveEditPointLeftTo(std::int64_t offset);
  void closeUp() const;
  void forgetJoined() const { _joinedRange = {{{-1, -1}, {-1, -1}}}; }

  // The text is _block[0, _point) + _side + _block[_point + _hole, end).
  mutable std::string _block;
  mutable std::int64_t _point = 0;
  mutable std::string _side;
  mutable std::int64_t _hole = 0;
  // Copies of the stretches asked for across the start and across the end of the waiting bytes,
  // and which stretches they are ({-1, -1} for none), until the next change.
  mutable std::array<std::string, 2> _joined;
  mutable std::array<std::pair<std::int64_t, std::int64_t>, 2> _joinedRange{{{-1, -1}, {-1, -1}}};
  mutable std::int64_t _moved = 0;
};

}  // namespace zanfo::editor
