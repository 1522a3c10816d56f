#pragma once

// A survey of array saves: random one-go edits of one array, as a user makes them, each saved
// and judged by the save oracle and its reference reader: saved as the reference reads the edit,
// refused where the reference refuses it, or wrong (anything else).

#include <cstddef>
#include <cstdint>
#include <string>

#include "save_oracle.h"

namespace zanfo::fuzzing {

enum class SurveyFamily {
  kInt32,
  kInt64,
  kDouble,
  kInt32Double,
  kInt32Int64Double,
  kSharedMembers,  // {"t": "x", "v": a number of a type that changes from element to element}
  kNumberPairs,    // [1, a number of a type that changes from element to element]
};
inline constexpr SurveyFamily kSurveyFamilies[] = {SurveyFamily::kInt32,
                                                   SurveyFamily::kInt64,
                                                   SurveyFamily::kDouble,
                                                   SurveyFamily::kInt32Double,
                                                   SurveyFamily::kInt32Int64Double,
                                                   SurveyFamily::kSharedMembers,
                                                   SurveyFamily::kNumberPairs};

enum class SurveyEdit {
  kInPlace,  // one element changed in place
  kInsert,   // one element inserted, one other changed
  kRemove,   // one element removed, one other changed
  kMove,     // one element moved elsewhere and changed
  kSwap,     // two elements swapped, one of them changed
};
inline constexpr SurveyEdit kSurveyEdits[] = {SurveyEdit::kInPlace, SurveyEdit::kInsert,
                                              SurveyEdit::kRemove, SurveyEdit::kMove,
                                              SurveyEdit::kSwap};

const char* nameOf(SurveyFamily family);
const char* nameOf(SurveyEdit edit);

struct SurveyTally {
  std::size_t saved = 0;        // stored as the reference reads the edit
  std::size_t refused = 0;      // refused where the reference refuses
  std::size_t wrong = 0;        // anything else
  std::size_t beyond = 0;       // past what the reference reads: not judged
  std::size_t ruleRefuses = 0;  // where the reference refuses, whatever the save did
  std::string firstWrong;       // what the first wrong save broke, and its text
};

// Saves `count` random edits of the kind to arrays of the family with `size` elements, each
// drawn from `seed`.
SurveyTally surveyCell(SurveyFamily family, SurveyEdit edit, std::size_t size, std::uint64_t seed,
                       std::size_t count, const Save& save);

}  // namespace zanfo::fuzzing
