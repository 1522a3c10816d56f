#pragma once

#include <cstdlib>
#include <random>
#include <string>

namespace zanfo::editor::random_tests {

// The seed of a randomised test: ZANFO_TEST_SEED when it is set, to replay a failing run, else a
// fresh one.
inline unsigned seed() {
  if (const char* fixed = std::getenv("ZANFO_TEST_SEED"))
    return static_cast<unsigned>(std::stoul(fixed));
  return std::random_device{}();
}

// Names the seed in every failure of the scope it is traced in.
inline std::string seedTrace(unsigned seed) {
  return "seed " + std::to_string(seed) + " (set ZANFO_TEST_SEED to replay)";
}

}  // namespace zanfo::editor::random_tests
