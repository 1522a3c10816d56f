#pragma once

#include <cstddef>
#include <vector>

#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/shown_kinds.h"

namespace zanfo::document_editor {

// The middle of an edited array and of the stored one, cut at separators: values that stand
// once on each side, the longest run of them in the order both keep. Each stretch between two
// separators is read on its own, with its own bound and budget, and their readings are put
// together, where that is the reading of the whole:
//
// - Where every changed stretch has a best reading without a move, their product is a reading
//   of the whole without a move (a separator stands once on each side, so every reading keeps
//   it, and in a reading without a move every pair keeps its order), so the best readings of the
//   whole have no move either.
// - A reading without a move pairs nothing across a separator: such a pair and the separator's
//   would not keep their order. So the best readings of the whole are made of readings of each
//   stretch, each without a move.
// - They keep and replace as many as the rule says for the whole where every value stands more
//   often on the same side in every stretch that holds it (or as often: the whole keeps the
//   fewer of its counts, and so does each stretch), and the stretches all hold more edited
//   elements than stored ones, or all fewer (or as many: changed elements outnumber left-overs
//   in each as in the whole, so each replaces as many as it can, as the whole does).
// - Moves and members in common add up over the stretches, so the best readings of the whole
//   are the products of each stretch's best readings.
//
// A stretch that is left as it was has one best reading: every element kept in place.
struct Stretch {
  std::size_t editedFrom = 0;
  std::size_t editedEnd = 0;
  std::size_t storedFrom = 0;
  std::size_t storedEnd = 0;
  bool unchanged = false;  // every element shows the value of the stored element at its place
};

// The stretches of the middle that `kinds` numbers and counts, edited[editedFrom, editedEnd) over
// stored[storedFrom, storedEnd), where the counts agree as above; between two stretches stands
// one separator. Empty where there is no separator, the counts do not agree (the caller then
// checks the changed stretches' best readings for moves) or the budget has no room for what it
// holds while the stretches are read (taken in `held`).
std::vector<Stretch> stretchesOf(const ShownKinds& kinds, std::size_t editedFrom,
                                 std::size_t editedEnd, std::size_t storedFrom,
                                 std::size_t storedEnd, HeldBytes& held);

}  // namespace zanfo::document_editor
