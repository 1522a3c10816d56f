#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_edit.h"

namespace zanfo::editor {

// A list of edits in its plain form: ascending offsets, each edit inside the text it applies to,
// none reaching the next (offset + deleteCount < next offset), none that changes nothing. Its
// edits never touch each other's results, so however it is applied, edit by edit or in one pass,
// the text comes out the same; and its effect depends only on the text's length, not its bytes.
using EditSet = std::vector<TextEdit>;

// The order in which TextBuffer::applyEdits applies a list: highest offset first, edits of one
// offset in list order.
std::vector<const TextEdit*> inApplicationOrder(const std::vector<TextEdit>& edits);

// The plain form of a list as TextBuffer::applyEdits takes it, for a text of the given length:
// edits at one offset joined into one, removals clipped at the end. Nothing when applyEdits would
// clamp an offset or let an edit reach into another's result; such a list has no plain form and
// only edit-by-edit application gives its result.
std::optional<EditSet> normalizeEdits(const std::vector<TextEdit>& edits, std::int64_t length);

// One set with the effect of `first` and then `second`, which refers to the text `first` leaves.
// Needs no text: the result is built from the two sets alone, in one pass over both.
EditSet composeEdits(const EditSet& first, const EditSet& second);

// One set with the effect of all the sets in order, each referring to the text the one before it
// leaves. Composed pairwise, so the cost grows with the total size of the sets times the logarithm
// of their number, whatever their order.
EditSet composeEdits(std::vector<EditSet> sets);

// Composes a sequence of changes, each an edit list against the text the one before leaves, into
// one set. A change of one edit that meets the single edit before it (typing on, deleting back)
// is folded into it at once, in time of its own size; everything else is composed pairwise.
class EditSetSequence {
 public:
  // The length of the text before the first change.
  explicit EditSetSequence(std::int64_t length) : _length(length) {}

  // False when the change has no plain form against the text it meets (see normalizeEdits);
  // the sequence cannot compose then, and the changes must be applied one by one.
  bool add(const std::vector<TextEdit>& edits);
  bool add(const TextEdit& edit);

  EditSet compose() &&;

 private:
  void addPlain(std::int64_t offset, std::int64_t removed, std::string_view inserted);

  std::int64_t _length;
  std::vector<EditSet> _sets;
};

// How many bytes longer the text is after the set.
std::int64_t lengthChange(const EditSet& set);

// The set that turns the text after `set` back into `before`, the text it was applied to.
EditSet invertEditSet(const EditSet& set, std::string_view before);

// Applies the set in place: each kept byte moves once and the string keeps its capacity.
void applyEditSet(std::string& text, const EditSet& set);

}  // namespace zanfo::editor
