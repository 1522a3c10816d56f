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
  // Values that repeat, with a marker of its own (a Double) every fourth place: what is inserted
  // is a copy of the repeated value, so that every copy of it could be the new one.
  kRepeatedInt32,    // Int32 0
  kRepeatedInt64,    // Int64 0 (a new 0 among them is an Int32: which is new tells the bytes)
  kRepeatedStrings,  // "a"
  kRepeatedObjects,  // {"n": 0}, the markers {"n": a Double}
};
inline constexpr SurveyFamily kSurveyFamilies[] = {SurveyFamily::kInt32,
                                                   SurveyFamily::kInt64,
                                                   SurveyFamily::kDouble,
                                                   SurveyFamily::kInt32Double,
                                                   SurveyFamily::kInt32Int64Double,
                                                   SurveyFamily::kSharedMembers,
                                                   SurveyFamily::kNumberPairs,
                                                   SurveyFamily::kRepeatedInt32,
                                                   SurveyFamily::kRepeatedInt64,
                                                   SurveyFamily::kRepeatedStrings,
                                                   SurveyFamily::kRepeatedObjects};

// Whether the family's values repeat (then the two places an edit touches lie at least two
// markers apart, an unchanged one between them).
bool repeats(SurveyFamily family);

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
  std::size_t beyond = 0;       // past what the reference reads: judged by looser checks
  std::size_t ruleRefuses = 0;  // where the reference refuses, whatever the save did
  std::string firstWrong;       // what the first wrong save broke, and its text
};

// Saves `count` random edits of the kind to arrays of the family with `size` elements, each
// drawn from `seed`.
SurveyTally surveyCell(SurveyFamily family, SurveyEdit edit, std::size_t size, std::uint64_t seed,
                       std::size_t count, const Save& save);

}  // namespace zanfo::fuzzing
