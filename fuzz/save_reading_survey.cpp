// Reports how the save reads random one-go array edits: for each family of arrays, edit kind and
// size (5 to 10,000 elements), the shares saved as the reference reads the edit, refused where
// it refuses, and wrong; in brackets where the rule refuses, in parentheses how many the
// reference could not read (judged by the oracle's looser checks).
//   save_reading_survey [seed] [count per cell]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "save_survey.h"
#include "screens/document_editor/document_update.h"

int main(int argc, char** argv) {
  using namespace zanfo::fuzzing;
  const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
  const std::size_t count = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100;
  const Save save = zanfo::document_editor::setUpdateFor;
  std::printf(
      "seed %llu, %zu edits a cell; saved / refused / wrong %%, [the rule refuses %%] (cases "
      "beyond the reference)\n",
      static_cast<unsigned long long>(seed), count);
  constexpr std::size_t kSizes[] = {5, 20, 100, 1000, 10000};
  std::printf("%-20s %-9s", "family", "edit");
  for (const std::size_t size : kSizes)
    std::printf(" %22zu", size);
  std::printf("\n");
  std::size_t wrong = 0;
  std::string firstWrong;
  for (const SurveyFamily family : kSurveyFamilies) {
    for (const SurveyEdit edit : kSurveyEdits) {
      std::printf("%-20s %-9s", nameOf(family), nameOf(edit));
      for (const std::size_t size : kSizes) {
        const SurveyTally tally = surveyCell(family, edit, size, seed, count, save);
        const auto share = [&](std::size_t part) {
          return static_cast<int>(100.0 * static_cast<double>(part) / static_cast<double>(count) +
                                  0.5);
        };
        char cell[64];
        std::snprintf(cell, sizeof cell, "%3d/%3d/%3d [%3d]", share(tally.saved),
                      share(tally.refused), share(tally.wrong), share(tally.ruleRefuses));
        std::string text = cell;
        if (tally.beyond > 0) text += " (" + std::to_string(tally.beyond) + ")";
        std::printf(" %22s", text.c_str());
        wrong += tally.wrong;
        if (firstWrong.empty()) firstWrong = tally.firstWrong;
      }
      std::printf("\n");
    }
  }
  if (wrong > 0) std::printf("\n%zu wrong; the first: %s\n", wrong, firstWrong.c_str());
  return wrong == 0 ? 0 : 1;
}
