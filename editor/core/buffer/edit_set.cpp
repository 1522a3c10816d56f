/*
 * Works with byte edits in plain form: brings raw lists into it, composes sets, inverts a set and
 * applies one to a string. Nearly every step translates offsets between two texts by a running
 * shift, the sum of inserted minus removed bytes of the edits already passed, which is why
 * ascending, separated edits are required. A sequence checks each change against the text length
 * so far, folds neighbouring single edits at once and leaves the rest to pairwise composition.
 * Each set refers to the text the one before it leaves, so order must be kept throughout.
 */
#include "editor/core/buffer/edit_set.h"

#include <algorithm>
#include <limits>

#include "editor/core/buffer/checked_offsets.h"
#include "editor/core/buffer/kept_stretches.h"

namespace zanfo::editor {
namespace {

// Stands for the start of the next edit in a list that is used up, so that std::min picks the
// other list.
constexpr std::int64_t beyondAll = std::numeric_limits<std::int64_t>::max();

bool changesSomething(const TextEdit& edit) {
  return edit.deleteCount > 0 || !edit.insertText.empty();
}

// Appends an edit to a plain set, joining it to the last one when the two meet.
void appendPlain(EditSet& set, TextEdit edit) {
  if (!changesSomething(edit)) return;
  // Callers append in ascending order, so comparing with the last edit is enough. Removing 2 bytes
  // at 3 and then inserting "x" at 5 meet, since 3 + 2 = 5, and become one edit at 3.
  if (!set.empty() && set.back().offset + set.back().deleteCount == edit.offset) {
    set.back().deleteCount += edit.deleteCount;
    set.back().insertText += edit.insertText;
    return;
  }
  set.push_back(std::move(edit));
}

// The walk that composes two sets. Positions are in the text between them (the middle text):
// there, each edit of `first` stands as its inserted text, and the stretches between those are
// bytes of the text before both, shifted by `shift`.
class Composition {
 public:
  Composition(const EditSet& first, const EditSet& second) : _first(first), _second(second) {}

  EditSet run() {
    EditSet result;
    // Each round yields one edit of the result. The walk is outside the edits of `first` whenever
    // a round begins or ends.
    while (_i < _first.size() || _j < _second.size()) {
      const std::int64_t firstAt = _i < _first.size() ? _first[_i].offset + _shift : beyondAll;
      const std::int64_t secondAt = _j < _second.size() ? _second[_j].offset : beyondAll;
      TextEdit joined;
      // A cluster opened by `second` starts in a kept stretch, so taking off the shift gives its
      // offset in the text before both.
      joined.offset = firstAt <= secondAt ? _first[_i].offset : secondAt - _shift;
      _position = std::min(firstAt, secondAt);
      gatherCluster(joined.insertText);
      // By now the shift includes the whole cluster. If `first` replaces 2 bytes at 4 with "abc"
      // and `second` removes 1 at 5, the walk ends at 7 with shift 1: 7 - 1 - 4 = 2 bytes removed,
      // "ac" inserted.
      joined.deleteCount = _position - _shift - joined.offset;
      appendPlain(result, std::move(joined));
    }
    return result;
  }

 private:
  // Walks on while edits of either set start where the walk stands, so that edits meeting in
  // the middle text become one edit of the result.
  void gatherCluster(std::string& inserted) {
    for (;;) {
      // Tested first so that the shift is up to date before the next offset of `first` is
      // compared. An edit that only deletes has no inserted text and is left right after it is
      // entered.
      if (_inside && _within == _first[_i].insertText.size()) {
        leaveFirst();
      } else if (!_inside && _i < _first.size() && _first[_i].offset + _shift == _position) {
        _inside = true;
        _within = 0;
      } else if (_j < _second.size() && _second[_j].offset == _position) {
        const TextEdit& edit = _second[_j++];
        inserted += edit.insertText;
        skip(edit.deleteCount);
      } else if (_inside) {
        const std::string& text = _first[_i].insertText;
        const std::int64_t nextSecond = _j < _second.size() ? _second[_j].offset : beyondAll;
        // Stops at the next edit of `second`, which may fall in the middle of this inserted text.
        const auto take = static_cast<std::size_t>(std::min<std::int64_t>(
            static_cast<std::int64_t>(text.size() - _within), nextSecond - _position));
        inserted.append(text, _within, take);
        _within += take;
        _position += static_cast<std::int64_t>(take);
      } else {
        return;
      }
    }
  }

  // Passes over bytes of the middle text that `second` removes.
  void skip(std::int64_t count) {
    // Inserted bytes passed here never reach the result. Bytes outside them move the position but
    // not the shift, and so end up in the joined deleteCount.
    while (count > 0) {
      if (_inside) {
        const auto rest = static_cast<std::int64_t>(_first[_i].insertText.size() - _within);
        const std::int64_t take = std::min(count, rest);
        _within += static_cast<std::size_t>(take);
        _position += take;
        count -= take;
        // Also taken when nothing is left of the inserted text, as with a pure deletion; otherwise
        // the loop would not advance.
        if (take == rest) leaveFirst();
        continue;
      }
      const std::int64_t nextFirst = _i < _first.size() ? _first[_i].offset + _shift : beyondAll;
      if (nextFirst == _position) {
        _inside = true;
        _within = 0;
        continue;
      }
      const std::int64_t take = std::min(count, nextFirst - _position);
      _position += take;
      count -= take;
    }
  }

  // Must run with the position at the end of the inserted text: position minus the new shift is
  // then offset + deleteCount of the edit just left.
  void leaveFirst() {
    const TextEdit& edit = _first[_i++];
    _shift += static_cast<std::int64_t>(edit.insertText.size()) - edit.deleteCount;
    _inside = false;
  }

  // Held by reference, so both sets must outlive the walk.
  const EditSet& _first;
  const EditSet& _second;
  // Stays on the current edit of `first` while the walk is inside it, and moves on when it is
  // left.
  std::size_t _i = 0;
  std::size_t _j = 0;
  std::int64_t _shift = 0;
  std::int64_t _position = 0;
  bool _inside = false;
  // Bytes of the current inserted text already passed; meaningful while _inside is true.
  std::size_t _within = 0;
};

}  // namespace

// The pointers refer into `edits`, which must stay alive and unchanged while they are used.
std::vector<const TextEdit*> inApplicationOrder(const std::vector<TextEdit>& edits) {
  std::vector<const TextEdit*> descending;
  descending.reserve(edits.size());
  for (const TextEdit& edit : edits)
    descending.push_back(&edit);
  // Stability keeps edits of one offset in list order, which decides how their texts end up.
  std::stable_sort(descending.begin(), descending.end(),
                   [](const TextEdit* a, const TextEdit* b) { return a->offset > b->offset; });
  return descending;
}

std::optional<EditSet> normalizeEdits(const std::vector<TextEdit>& edits, std::int64_t length) {
  const std::vector<const TextEdit*> descending = inApplicationOrder(edits);
  for (std::size_t i = 0; i < descending.size(); ++i) {
    const TextEdit& edit = *descending[i];
    if (edit.offset < 0 || edit.offset > length) return std::nullopt;
    // Each edit applied after the one above it must stop where that one starts: of edits at one
    // offset, only the first applied may remove anything.
    const std::int64_t removed = std::max<std::int64_t>(edit.deleteCount, 0);
    // With edits at 4 and 6, the one at 4 may remove 2 bytes but not 3. The count is not yet
    // clipped here, hence saturatingAdd.
    if (i > 0 && saturatingAdd(edit.offset, removed) > descending[i - 1]->offset)
      return std::nullopt;
  }

  // Ascending; of edits at one offset the one applied last stands first in the text.
  EditSet set;
  set.reserve(descending.size());
  // Inserting "a" and then "b" at 3 gives "ba"; walking backwards meets "b" first, and appendPlain
  // joins them in that order.
  for (auto it = descending.rbegin(); it != descending.rend(); ++it) {
    const TextEdit& edit = **it;
    const std::int64_t removed =
        clampedEnd(edit.offset, std::max<std::int64_t>(edit.deleteCount, 0), length) - edit.offset;
    appendPlain(set, TextEdit{edit.offset, removed, edit.insertText});
  }
  return set;
}

EditSet composeEdits(const EditSet& first, const EditSet& second) {
  return Composition(first, second).run();
}

EditSet composeEdits(std::vector<EditSet> sets) {
  if (sets.empty()) return {};
  while (sets.size() > 1) {
    std::vector<EditSet> joined;
    joined.reserve((sets.size() + 1) / 2);
    // Joins neighbours only, because the right set refers to the text the left one leaves. Five
    // sets become three, then two, then one.
    for (std::size_t i = 0; i + 1 < sets.size(); i += 2)
      joined.push_back(composeEdits(sets[i], sets[i + 1]));
    if (sets.size() % 2 == 1) joined.push_back(std::move(sets.back()));
    sets = std::move(joined);
  }
  return std::move(sets.front());
}

bool EditSetSequence::add(const std::vector<TextEdit>& edits) {
  if (edits.size() == 1) return add(edits.front());
  std::optional<EditSet> set = normalizeEdits(edits, _length);
  if (!set) return false;
  // A list that joins into one edit can still be folded into the edit before it.
  if (set->size() == 1) {
    addPlain(set->front().offset, set->front().deleteCount, set->front().insertText);
  } else if (!set->empty()) {
    // Measured before the set is moved from.
    _length += lengthChange(*set);
    _sets.push_back(std::move(*set));
  }
  return true;
}

bool EditSetSequence::add(const TextEdit& edit) {
  if (edit.offset < 0 || edit.offset > _length) return false;
  const std::int64_t removed =
      clampedEnd(edit.offset, std::max<std::int64_t>(edit.deleteCount, 0), _length) - edit.offset;
  // An edit that changes nothing is accepted but not recorded.
  if (removed > 0 || !edit.insertText.empty()) addPlain(edit.offset, removed, edit.insertText);
  return true;
}

void EditSetSequence::addPlain(std::int64_t offset, std::int64_t removed,
                               std::string_view inserted) {
  // Done ahead of the early returns, so that the next change is checked against the right length
  // on every path.
  _length += static_cast<std::int64_t>(inserted.size()) - removed;
  if (_sets.empty() || _sets.back().size() != 1) {
    _sets.push_back(EditSet{TextEdit{offset, removed, std::string(inserted)}});
    return;
  }
  // The single edit before stands as its inserted text [start, end) in the text this change
  // meets; a change that reaches or touches it joins it.
  TextEdit& last = _sets.back().front();
  const std::int64_t start = last.offset;
  const auto size = static_cast<std::int64_t>(last.insertText.size());
  const std::int64_t end = start + size;
  if (offset > end || offset + removed < start) {
    _sets.push_back(EditSet{TextEdit{offset, removed, std::string(inserted)}});
    return;
  }
  // Bytes removed beyond the inserted text are bytes of the text before both, next to the range
  // the edit before removed.
  const std::int64_t reachEnd = std::max(offset + removed, end);
  // If the last edit replaced 1 byte at 5 with "abc" (start 5, end 8) and this one replaces 4
  // bytes at 7 with "X", reachEnd is 11 and joinedEnd 11 - (3 - 1) = 9. The result removes 4 bytes
  // at 5 and inserts "abX".
  const std::int64_t joinedEnd = reachEnd - (size - last.deleteCount);
  const std::int64_t joinedStart = std::min(start, offset);
  // The part of the inserted text this change removes. A change starting before it clamps to 0,
  // which puts the new bytes in front.
  const std::int64_t cutFrom = std::clamp<std::int64_t>(offset - start, 0, size);
  const std::int64_t cutTo = std::clamp<std::int64_t>(offset + removed - start, 0, size);
  last.insertText.replace(static_cast<std::size_t>(cutFrom),
                          static_cast<std::size_t>(cutTo - cutFrom), inserted);
  last.offset = joinedStart;
  last.deleteCount = joinedEnd - joinedStart;
  // Typing a byte and deleting it again leaves nothing, and a plain set may not hold such an edit.
  if (!changesSomething(last)) _sets.pop_back();
}

EditSet EditSetSequence::compose() && {
  return composeEdits(std::move(_sets));
}

std::int64_t lengthChange(const EditSet& set) {
  std::int64_t change = 0;
  for (const TextEdit& edit : set)
    change += static_cast<std::int64_t>(edit.insertText.size()) - edit.deleteCount;
  return change;
}

EditSet invertEditSet(const EditSet& set, std::string_view before) {
  EditSet inverse;
  inverse.reserve(set.size());
  std::int64_t shift = 0;
  for (const TextEdit& edit : set) {
    // Offsets of the inverse refer to the text after `set`. Inserting 2 bytes at 1 and deleting 1
    // at 4 inverts to deleting 2 at 1 and inserting the old byte at 4 + 2 = 6.
    inverse.push_back(
        TextEdit{edit.offset + shift, static_cast<std::int64_t>(edit.insertText.size()),
                 std::string(before.substr(static_cast<std::size_t>(edit.offset),
                                           static_cast<std::size_t>(edit.deleteCount)))});
    shift += static_cast<std::int64_t>(edit.insertText.size()) - edit.deleteCount;
  }
  return inverse;
}

void applyEditSet(std::string& text, const EditSet& set) {
  if (set.empty()) return;
  const std::size_t oldLength = text.size();
  const auto newLength =
      static_cast<std::size_t>(static_cast<std::int64_t>(oldLength) + lengthChange(set));
  std::vector<KeptStretch> stretches;
  // One stretch before each edit and one after the last; some may be empty.
  stretches.reserve(set.size() + 1);
  std::int64_t shift = 0;
  std::size_t keptFrom = 0;
  for (const TextEdit& edit : set) {
    const auto offset = static_cast<std::size_t>(edit.offset);
    stretches.push_back({keptFrom,
                         static_cast<std::size_t>(static_cast<std::int64_t>(keptFrom) + shift),
                         offset - keptFrom});
    shift += static_cast<std::int64_t>(edit.insertText.size()) - edit.deleteCount;
    keptFrom = offset + static_cast<std::size_t>(edit.deleteCount);
  }
  stretches.push_back({keptFrom,
                       static_cast<std::size_t>(static_cast<std::int64_t>(keptFrom) + shift),
                       oldLength - keptFrom});

  // Growing comes before the move, so that the destinations exist; shrinking waits until the end,
  // as bytes still to be moved may lie beyond the new length.
  if (newLength > oldLength) text.resize(newLength);
  // Kept bytes move before the inserted texts are written, which could otherwise overwrite bytes
  // not yet moved.
  moveKeptStretches(text.data(), stretches);
  shift = 0;
  for (const TextEdit& edit : set) {
    std::copy(edit.insertText.begin(), edit.insertText.end(),
              text.begin() + static_cast<std::ptrdiff_t>(edit.offset + shift));
    shift += static_cast<std::int64_t>(edit.insertText.size()) - edit.deleteCount;
  }
  if (newLength < oldLength) text.resize(newLength);
}

}  // namespace zanfo::editor
