// Random one-go array edits, as the survey program makes them (fuzz/save_survey.h), saved by the
// save and judged by the oracle's reference reader: none may be wrong, and the edits a user makes
// every day are never refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save_survey.h"
#include "screens/document_editor/document_update.h"

namespace zanfo::fuzzing {
namespace {

constexpr std::size_t kEditsPerCell = 3;
constexpr std::uint64_t kSeed = 49;

bool ofOneType(SurveyFamily family) {
  return family == SurveyFamily::kInt32 || family == SurveyFamily::kInt64 ||
         family == SurveyFamily::kDouble;
}

// Where a copy of the repeated value stores what the copies stored store: a new one among them
// changes no byte.
bool newCopiesStoreAlike(SurveyFamily family) {
  return repeats(family) && family != SurveyFamily::kRepeatedInt64;
}

// The save follows the one reading of an array edit (fuzz/README.md): never wrong, and never
// refused where the reading has one best answer for these edits.
TEST(SaveSurveyTest, OneGoArrayEditsSaveAsTheReadingSays) {
  for (const SurveyFamily family : kSurveyFamilies) {
    for (const SurveyEdit edit : kSurveyEdits) {
      // In place in every family; one insert, remove or move beside one change where the
      // elements share one type, or where values repeat and a new copy stores alike, with an
      // unchanged marker between them (arrays of 16 or more).
      const bool neverRefused =
          edit == SurveyEdit::kInPlace || (ofOneType(family) && edit != SurveyEdit::kSwap);
      const bool apartNeverRefused =
          newCopiesStoreAlike(family) &&
          (edit == SurveyEdit::kInsert || edit == SurveyEdit::kRemove || edit == SurveyEdit::kMove);
      // The reference reads every edit but a move across markers, read by looser checks.
      const bool read =
          !repeats(family) || (edit != SurveyEdit::kMove && edit != SurveyEdit::kSwap);
      std::vector<std::size_t> sizes = {5, 20, 100};
      if (repeats(family)) sizes.insert(sizes.end(), {1000, 10000});
      for (const std::size_t size : sizes) {
        const SurveyTally tally =
            surveyCell(family, edit, size, kSeed, size > 1000 ? 1 : kEditsPerCell,
                       document_editor::setUpdateFor);
        const std::string cell = std::string(nameOf(family)) + ", " + nameOf(edit) + ", " +
                                 std::to_string(size) + " elements";
        EXPECT_EQ(tally.wrong, 0u) << cell << ": " << tally.firstWrong;
        if (read) {
          EXPECT_EQ(tally.beyond, 0u) << cell;
        }
        if (neverRefused || (apartNeverRefused && size >= 16)) {
          EXPECT_EQ(tally.refused, 0u) << cell;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zanfo::fuzzing
