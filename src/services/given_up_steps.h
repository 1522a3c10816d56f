#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/given_up.h"

namespace zanfo::services {

// A save or a delete whose wait Disconnect gave up before the server answered: the request went
// out, and the server may have carried it out. Its words reach the screen the user lands on:
// the workspace says them where the step was asked for, and when Disconnect goes through, the
// connection list says them too (takeGivenUpWords).
enum class GivenUpStep { kSave, kDelete };

// "The save was given up before the server answered: the server may have saved the changes",
// and the like for a delete.
std::string_view givenUpWords(GivenUpStep step);

// Keeps the words of a step given up, in place of any kept before.
void keepGivenUpWords(GivenUpStep step);

// The words of the step given up last, forgotten once taken; nothing when none was given up
// since. Disconnect, which gives waits up, takes them when it runs.
std::optional<std::string> takeGivenUpWords();

// Runs `wait` as runtime::sayingWhenGivenUp does: when the wait is given up, `sayHere` says so
// where the step was asked for, and the step's words are kept for takeGivenUpWords.
template <typename Wait, typename Say>
auto waitGivingUpAs(GivenUpStep step, Wait&& wait, Say&& sayHere) -> decltype(wait()) {
  return runtime::sayingWhenGivenUp(std::forward<Wait>(wait), [&] {
    sayHere();
    keepGivenUpWords(step);
  });
}

}  // namespace zanfo::services
