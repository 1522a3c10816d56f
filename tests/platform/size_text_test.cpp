/*
 * Compares megabytesText with a table of byte counts, from zero to a byte above or below a whole
 * megabyte.
 */
#include "platform/size_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace zanfo::platform {
namespace {

constexpr std::int64_t kMegabyte = std::int64_t{1} << 20;

TEST(SizeText, MegabytesWithOneDecimalRoundedUpAndNoneWhenWhole) {
  // A single byte over 1 MB gives 1.1, not 1.0; a byte short of 256 MB rounds up to plain 256.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0 MB"},
      {1, "0.1 MB"},
      {kMegabyte, "1 MB"},
      {kMegabyte + 1, "1.1 MB"},
      {kMegabyte * 3 / 2, "1.5 MB"},
      {16 * kMegabyte, "16 MB"},
      {16 * kMegabyte + 1, "16.1 MB"},
      {256 * kMegabyte, "256 MB"},
      {256 * kMegabyte - 1, "256 MB"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(megabytesText(bytes), text) << bytes;
  }
}

}  // namespace
}  // namespace zanfo::platform
