// The hunt for array edits whose reading costs more than the same edits over distinct values
// (fuzz/save_hunt.h), at a small count: random long arrays of values that repeat, 1 to 63 edits
// scattered over each, saved as the oracle says, never refused as too many changes, and working
// within a few times the twin's work. Few values that repeat in no order, with no value standing
// once on each side, take at most 24 edits: denser edits there can pass the reading's bound
// (the hunt program shows how often).
#include <bson/bson.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/mongo/bson_document.h"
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
        const HuntCase found =
            huntCase(family, size, mostEdits, kSeed * 1'000'003 + c, document_editor::setUpdateFor);
        EXPECT_EQ(found.failure, "") << nameOf(family) << ", " << size << " elements, case " << c
                                     << " (" << found.edits << " edits)";
      }
    }
  }
}

// Whether the stored array starts as the twin of a family of zeros does: Int32 1,000,000.
bool opensATwin(const platform::BsonBytes& opened) {
  bson_t document;
  bson_iter_t iter;
  bson_iter_t first;
  return platform::viewBson(opened, document) && bson_iter_init(&iter, &document) &&
         bson_iter_find_descendant(&iter, "a.0", &first) && BSON_ITER_HOLDS_INT32(&first) &&
         bson_iter_int32(&first) == 1'000'000;
}

TEST(SaveReadingHuntTest, ACaseWhoseTwinBreaksTheOracleFailsUnjudged) {
  // The twin's work is the measure of its array's: a twin saved wrongly cannot be one.
  const Save wrongForTheTwin = [](std::string_view text, const platform::BsonBytes& opened) {
    document_editor::DocumentUpdate update = document_editor::setUpdateFor(text, opened);
    if (opensATwin(opened)) {
      update = {};
      update.error = "Cannot save: \"a\": wrongly";
    }
    return update;
  };
  const HuntCase found = huntCase(HuntFamily::kZerosAndMarkers, 1000, 8, 57, wrongForTheTwin);
  EXPECT_TRUE(found.failure.starts_with("its twin over distinct values failed")) << found.failure;
}

}  // namespace
}  // namespace zanfo::fuzzing
