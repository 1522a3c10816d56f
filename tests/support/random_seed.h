#pragma once

#include <cstdlib>
#include <random>
#include <string>

namespace zanfo::testsupport {

// The seed of a randomised test: ZANFO_TEST_SEED when it is set, to replay a failing run, and a
// fresh one otherwise. Tests print it on failure.
inline unsigned randomSeedForRun() {
  if (const char* fixed = std::getenv("ZANFO_TEST_SEED"))
    return static_cast<unsigned>(std::stoul(fixed));
  return std::random_device{}();
}

}  // namespace zanfo::testsupport
