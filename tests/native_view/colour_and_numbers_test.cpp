/*
 * Pins down the edge cases of reading colour text into an Rgb and of turning doubles into integers
 * and flags. Colours run through one table of texts and expected channels, numbers through single
 * calls, and the two tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "native_view/src/lib/native_numbers.h"
#include "native_view/src/text_renderer/colour.h"

namespace zanfo::native_view {
namespace {

// A pair that is not hex gives 1 for its own channel: "#zz8000" keeps green at 0x80, which is 128
// / 255. Yet "+f" reads as 15, and digits after the third pair are ignored.
TEST(ParseColor, ReadsThreeHexPairsLeniently) {
  const struct {
    const char* text;
    Rgb colour;
  } cases[] = {
      {"#ff8000", {1, 128 / 255.0, 0}},
      {"ff8000", {1, 128 / 255.0, 0}},
      {"##ff8000", {1, 128 / 255.0, 0}},
      {"#FF8000", {1, 128 / 255.0, 0}},
      {"#fff", {1, 1, 1}},
      {"#", {1, 1, 1}},
      {"", {1, 1, 1}},
      {"#zz8000", {1, 128 / 255.0, 0}},
      {"#ff800080", {1, 128 / 255.0, 0}},
      {"#+f0000", {15 / 255.0, 0, 0}},
      {"#f+0000", {1, 0, 0}},
      {"#\xc3\xa9"
       "0000",
       {1, 0, 0}},
      {"# f0000", {1, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text_renderer::parse_color(c.text), c.colour) << c.text;
}

TEST(NativeNumbers, SaturateTruncateAndTreatNaNAsZero) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(to_int32(7.9), 7);
  EXPECT_EQ(to_int32(-7.9), -7);
  EXPECT_EQ(to_int32(nan), 0);
  EXPECT_EQ(to_int32(1e12), 2147483647);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus applies.
  EXPECT_EQ(to_int32(-1e12), -2147483647 - 1);
  EXPECT_EQ(to_int32(inf), 2147483647);
  EXPECT_EQ(to_int32(-inf), -2147483647 - 1);

  EXPECT_EQ(to_uint64(3.99), 3u);
  EXPECT_EQ(to_uint64(-1), 0u);
  EXPECT_EQ(to_uint64(nan), 0u);
  EXPECT_EQ(to_uint64(1e30), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(to_uint64(inf), std::numeric_limits<std::uint64_t>::max());

  // The threshold itself still counts as off.
  EXPECT_FALSE(to_flag(0.5));
  EXPECT_TRUE(to_flag(0.51));
  EXPECT_TRUE(to_flag(1));
  EXPECT_FALSE(to_flag(nan));
}

}  // namespace
}  // namespace zanfo::native_view
