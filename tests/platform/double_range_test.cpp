#include "platform/double_range.h"

#include <gtest/gtest.h>

#include <span>
#include <utility>

#include "support/turkish_locale.h"

namespace zanfo::platform {
namespace {

// Read with "." as the decimal point, also under a locale whose decimal point is ",".
TEST(DoubleRange, ANumberBeyondADoubleIsToldWhateverTheLocale) {
  const char* const beyond[] = {"1e400", "-1e400", "1.5e400", "-2.5E+6000", "1.8e308"};
  const char* const notBeyond[] = {"1.7e308", "1e-400", "-1.5e-400", "0", "1.5", "-0.0",
                                   "123456789012345678901234567890",
                                   // No JSON number, though strtod reads one out of it.
                                   "1.e400", "-.5e400", "01e400", "+1e400", "1e400x", "1e400e5",
                                   "-inf", "0x1p5000", " 1e400", "1e", "-", ""};
  using Numbers = std::span<const char* const>;
  for (const auto& [numbers, expected] :
       {std::pair{Numbers(beyond), true}, std::pair{Numbers(notBeyond), false}}) {
    for (const char* number : numbers) {
      SCOPED_TRACE(number);
      const testsupport::TurkishLocale turkish;
      ASSERT_TRUE(turkish.entered()) << turkish.missing();
      EXPECT_EQ(isBeyondDouble(number), expected);
    }
  }
  EXPECT_EQ(beyondDoubleReason("1e400"), "the number 1e400 is beyond what a double holds");
}

}  // namespace
}  // namespace zanfo::platform
