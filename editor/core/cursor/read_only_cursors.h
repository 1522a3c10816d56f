#pragma once

#include <cstddef>
#include <iterator>
#include <memory>

#include "editor/core/cursor/pending_cursors.h"

namespace zanfo::editor {

// The cursor records of a manager's list, for reading only: what a frame or a status shows.
// Records read here cannot be changed through it, so the manager can go on relying on what it
// knows of the list's order (see CursorManager::readCursors). Valid until the manager's next
// operation.
//
// The list may lie in two parts: cursors added above the list's first one, the topmost last, and
// the rest of the list in order; reading walks the first part backwards, then the second.
class ReadOnlyCursors {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CursorState;
    using difference_type = std::ptrdiff_t;
    using pointer = const CursorState*;
    using reference = const CursorState&;

    Iterator() = default;
    Iterator(const ReadOnlyCursors* cursors, std::size_t at) : _cursors(cursors), _at(at) {}
    const CursorState& operator*() const { return (*_cursors)[_at]; }
    const CursorState* operator->() const { return &(*_cursors)[_at]; }
    Iterator& operator++() {
      ++_at;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++_at;
      return before;
    }
    bool operator==(const Iterator& other) const { return _at == other._at; }

   private:
    const ReadOnlyCursors* _cursors = nullptr;
    std::size_t _at = 0;
  };

  ReadOnlyCursors(const LiveCursorList& addedAbove, const LiveCursorList& rest)
      : _above(&addedAbove), _rest(&rest) {}

  std::size_t size() const { return _above->size() + _rest->size(); }
  bool empty() const { return size() == 0; }
  const CursorState& operator[](std::size_t i) const {
    const std::size_t above = _above->size();
    return i < above ? *(*_above)[above - 1 - i] : *(*_rest)[i - above];
  }
  const CursorState& front() const { return (*this)[0]; }
  const CursorState& back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

 private:
  const LiveCursorList* _above;
  const LiveCursorList* _rest;
};

}  // namespace zanfo::editor
