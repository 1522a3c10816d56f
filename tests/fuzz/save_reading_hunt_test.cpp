// The hunt for array edits whose reading costs more than the same edits over distinct values
// (fuzz/save_hunt.h), at a small count: random long arrays of values that repeat, 1 to 63 edits
// scattered over each, saved as the oracle says, never refused as too many changes, and working
// within a few times the twin's work. Few values that repeat in no order, with no value standing
// once on each side, take at most 24 edits: denser edits there can pass the reading's bound
// (the hunt program shows how often).
#include <gtest/gtest.h>

#include <string>

#include "save_hunt.h"
#include "screens/document_editor/document_update.h"

namespace zanfo::fuzzing {
namespace {

TEST(SaveReadingHuntTest, ScatteredEditsOfRepeatedValuesSaveAndCostAsOverDistinctValues) {
  constexpr std::uint64_t kSeed = 57;
  for (const HuntFamily family : kHuntFamilies) {
    for (const std::size_t size : {1000, 4000}) {
      for (std::uint64_t c = 0; c < 2; ++c) {
        const std::size_t mostEdits = family == HuntFamily::kFewValues ? 24 : 63;
        const HuntCase found = huntCase(family, size, mostEdits, kSeed * 1'000'003 + c,
                                        document_editor::setUpdateFor);
        EXPECT_EQ(found.failure, "") << nameOf(family) << ", " << size << " elements, case " << c
                                     << " (" << found.edits << " edits)";
      }
    }
  }
}

}  // namespace
}  // namespace zanfo::fuzzing
