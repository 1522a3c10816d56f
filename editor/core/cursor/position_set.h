#pragma once

#include <cstddef>
#include <vector>

#include "editor/core/buffer/text_edit.h"

namespace zanfo::editor {

// A set of text positions without an allocation per position, so that a set of a million
// positions is built and probed quickly. Positions are only ever added, until the set is cleared.
//
// Positions added in position order, the usual case when cursors are added down the text, are
// appended to a sorted array: adding and finding them touches memory in order. The others go to a
// flat table probed in line (open addressing).
class PositionSet {
 public:
  bool contains(TextPosition position) const;
  void insert(TextPosition position);
  // Empties the set and gives its memory back.
  void clear();

 private:
  bool tableContains(TextPosition position) const;
  std::size_t firstSlotOf(TextPosition position) const;
  void rehash(std::size_t slotCount);

  std::vector<TextPosition> _inOrder;
  // A power of two of slots, at most half of them taken; free slots hold a position no cursor
  // takes, and the set holds that one beside the table.
  std::vector<TextPosition> _slots;
  std::size_t _inTable = 0;
  bool _holdsFreeMark = false;
};

}  // namespace zanfo::editor
