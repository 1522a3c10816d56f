#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace zanfo::document_editor {

// How the elements of an edited array line up with those of the stored array, each element given
// as the number of its value (value_classes.h): the pairs of equal values that keep their order
// (the common run), and between each two of them a gap of elements that were changed, inserted,
// removed or moved.
struct ElementAlignment {
  std::vector<std::pair<std::size_t, std::size_t>> anchors;  // (edited, stored), ascending
  // For each gap g, the one before anchors[g] and last the one after all of them: whether the
  // order within it could not be searched, so that which stored element stood where an edited one
  // stands is not known.
  std::vector<bool> unknownOrder;
  // Whether the arrays were too far apart to search as a whole, so that the anchors are those of
  // the values that stand once on each side.
  bool pastTheBound = false;
};

// The common run as a diff finds it, searched up to a bound of differences. Past the bound the
// values that stand once on each side and keep their order tie the two arrays together, and each
// gap between them is searched on its own, up to the same bound; a gap past it is one of unknown
// order. The search of the gaps together is bounded too.
//
// Where a run of one value could line up in more than one way (a value typed over the element
// before an equal one), it lines up so that each gap beside it holds as many edited elements as
// stored ones: the changed element then stands in the place of the one it replaced.
ElementAlignment alignElements(const std::vector<int>& edited, const std::vector<int>& stored,
                               int valueCount);

}  // namespace zanfo::document_editor
