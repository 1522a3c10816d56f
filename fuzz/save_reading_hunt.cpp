// Hunts for array edits whose reading costs more than the same edits over distinct values, or
// that the save refuses as too many changes (fuzz/save_hunt.h): random long arrays of values that
// repeat, 1 to 63 edits scattered over each.
//   save_reading_hunt [seed] [cases per family and size] [largest size] [most edits]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "save_hunt.h"
#include "screens/document_editor/document_update.h"

// Prints one row for each family and size, and returns 1 when any case failed, so that a script
// can tell. Refusals are counted but do not fail the run by themselves.
int main(int argc, char** argv) {
  using namespace zanfo::fuzzing;
  // An argument that is not a number reads as 0 rather than falling back to the default.
  const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
  const std::size_t count = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20;
  const std::size_t largest = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 100'000;
  const std::size_t mostEdits = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 63;
  const Save save = zanfo::document_editor::setUpdateFor;
  std::printf(
      "seed %llu, %zu cases a cell: saved / refused / failed, most work over the twin's, most work "
      "and most work of a twin\n",
      static_cast<unsigned long long>(seed), count);
  std::size_t failed = 0;
  std::string firstFailure;
  for (const HuntFamily family : kHuntFamilies) {
    // Sizes grow tenfold from 1,000, so the default gives 1,000, 10,000 and 100,000; a largest
    // size below 1,000 runs no case at all.
    for (std::size_t size = 1000; size <= largest; size *= 10) {
      std::size_t saved = 0;
      std::size_t refused = 0;
      std::size_t failures = 0;
      double most = 0;
      std::uint64_t mostWork = 0;
      std::uint64_t mostTwinWork = 0;
      for (std::size_t c = 0; c < count; ++c) {
        // Spreads the seeds so that neighbouring runs do not share cases: seed 1 starts at
        // 1,000,003 and seed 2 at 2,000,006. The seed does not depend on family or size, so a case
        // is named by those two, its number and the run's seed.
        const HuntCase found = huntCase(family, size, mostEdits, seed * 1'000'003 + c, save);
        saved += found.saved ? 1 : 0;
        refused += found.refused ? 1 : 0;
        if (!found.failure.empty()) {
          ++failures;
          // Being set is enough, whatever the value.
          if (std::getenv("ZANFO_HUNT_VERBOSE") != nullptr) {
            std::printf("  case %zu: %zu edits: %s\n", c, found.edits,
                        found.failure.substr(0, 80).c_str());
          }
          if (firstFailure.empty()) {
            firstFailure = std::string(nameOf(family)) + ", " + std::to_string(size) +
                           " elements, case " + std::to_string(c) + ": " + found.failure;
          }
        }
        // The two maxima may come from different cases, so dividing the last two columns need not
        // give the ratio printed before them.
        mostWork = std::max(mostWork, found.work);
        mostTwinWork = std::max(mostTwinWork, found.twinWork);
        // A twin without work has no ratio and is left out of it.
        if (found.twinWork > 0) {
          most =
              std::max(most, static_cast<double>(found.work) / static_cast<double>(found.twinWork));
        }
      }
      failed += failures;
      std::printf("%-20s %7zu  %3zu / %3zu / %3zu  %8.2fx  %10llu %10llu\n", nameOf(family), size,
                  saved, refused, failures, most, static_cast<unsigned long long>(mostWork),
                  static_cast<unsigned long long>(mostTwinWork));
      // Shows each row as soon as it is done, also when the output goes to a file or a pipe.
      std::fflush(stdout);
    }
  }
  if (failed > 0) std::printf("\n%zu failed; the first: %s\n", failed, firstFailure.c_str());
  return failed == 0 ? 0 : 1;
}
