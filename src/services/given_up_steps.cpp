/*
 * Remembers which step was given up until its message is fetched. keepGivenUpWords stores the
 * step, and takeGivenUpWords turns it into words and clears it.
 */
#include "services/given_up_steps.h"

#include <utility>

namespace zanfo::services {
namespace {

std::optional<GivenUpStep>& keptStep() {
  static std::optional<GivenUpStep> step;
  return step;
}

}  // namespace

std::string_view givenUpWords(GivenUpStep step) {
  switch (step) {
    case GivenUpStep::kSave:
      return "The save was given up before the server answered: the server may have saved the "
             "changes";
    case GivenUpStep::kDelete:
      return "The delete was given up before the server answered: the server may have deleted "
             "the document";
  }
  return {};
}

void keepGivenUpWords(GivenUpStep step) {
  // A second step kept before the first is taken replaces it.
  keptStep() = step;
}

std::optional<std::string> takeGivenUpWords() {
  // The exchange empties the slot while reading it, so the same message is not handed out twice.
  const std::optional<GivenUpStep> step = std::exchange(keptStep(), std::nullopt);
  if (!step) return std::nullopt;
  return std::string(givenUpWords(*step));
}

}  // namespace zanfo::services
