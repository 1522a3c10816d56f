/*
 * Checks the readers for single number fields and for newline-separated lists of breakpoints, fold
 * ranges and diagnostics. Each list test starts from a container that already holds an entry, so
 * it also shows that a read replaces the old contents instead of adding to them. A malformed line
 * drops out alone while the lines around it are still read, and an empty text leaves the container
 * empty.
 */
#include "native_view/src/text_renderer/marker_texts.h"

#include <gtest/gtest.h>

#include "native_view/src/text_renderer/number_fields.h"

namespace zanfo::native_view::text_renderer {
namespace {

TEST(LineNumberField, IsStrictAndNeverOverflows) {
  const struct {
    const char* field;
    // No value means the whole field is refused; a readable start such as the 7 in "7a" does not
    // count. The smallest value is written as -2147483647 - 1 because the literal 2147483648 does
    // not fit an int.
    std::optional<std::int32_t> value;
  } cases[] = {
      {"7", 7},
      {"+7", 7},
      {"-7", -7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {" 7", std::nullopt},
      {"7\r", std::nullopt},
      {"7a", std::nullopt},
      {"1.5", std::nullopt},
      {"+-1", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(read_line_number(c.field), c.value) << c.field;
}

// Unlike the line reader, this one has no separate failure value: a minus sign, an empty field and
// 2^64, one past the largest column, all come back as 0.
TEST(ColumnField, ReadsUnsignedOrZero) {
  EXPECT_EQ(read_column("12"), 12u);
  EXPECT_EQ(read_column("+12"), 12u);
  EXPECT_EQ(read_column("-12"), 0u);
  EXPECT_EQ(read_column(""), 0u);
  EXPECT_EQ(read_column("+"), 0u);
  EXPECT_EQ(read_column("18446744073709551615"), 18446744073709551615ULL);
  EXPECT_EQ(read_column("18446744073709551616"), 0u);
}

TEST(BreakpointLines, KeepsPositiveReadableLinesOnce) {
  BreakpointSet breakpoints{42};
  // Here 0 and -2 are not positive, " 5" and "7\r" are not strict numbers, and the second 3 is a
  // duplicate. The last line, 9, needs no closing newline.
  read_breakpoint_lines("3\n0\n-2\n 5\n3\n\n7\r\n9", breakpoints);
  EXPECT_EQ(breakpoints, (BreakpointSet{3, 9}));
  read_breakpoint_lines("", breakpoints);
  EXPECT_TRUE(breakpoints.empty()) << "an empty text clears the set";
}

TEST(FoldRangeLines, FlagOneIsCollapsedAndTheLastEntryWins) {
  FoldMap folds{{1, true}};
  read_fold_range_lines("5:1\n5:0\n6\n7:1\n8:1\r\n0:1\nx:1\n9:11\n\n", folds);
  EXPECT_EQ(folds, (FoldMap{{5, false}, {6, false}, {7, true}, {8, false}, {9, false}}));
  read_fold_range_lines("", folds);
  EXPECT_TRUE(folds.empty());
}

TEST(DiagnosticLines, LastMessageWinsAndLowestSeverityIsKept) {
  DiagnosticMap diagnostics{{1, {"old", "#fff", 1}}};
  SeverityMap severities{{1, 1}};
  read_diagnostic_lines(
      "4:1:#ff0000:first\n"
      "4:2:#00ff00:second: with a colon\n"
      "5:x:f00:unreadable severity\n"
      "6:2:f00\n"         // three fields
      "7:2:f00:\n"        // empty message
      "0:1:f00:line 0\n"  // below 1
      "8:120:f00:high\n"  // 99 or more sets no severity
      "9:-5:f00:negative severity\n",
      diagnostics, severities);
  // The message is everything after the third colon, so it may hold colons itself. The unreadable
  // severity x becomes 3.
  EXPECT_EQ(diagnostics, (DiagnosticMap{{4, {"second: with a colon", "#00ff00", 2}},
                                        {5, {"unreadable severity", "f00", 3}},
                                        {8, {"high", "f00", 120}},
                                        {9, {"negative severity", "f00", -5}}}));
  EXPECT_EQ(severities, (SeverityMap{{4, 1}, {5, 3}, {9, -5}}));

  read_diagnostic_lines("", diagnostics, severities);
  EXPECT_TRUE(diagnostics.empty());
  EXPECT_TRUE(severities.empty());
}

}  // namespace
}  // namespace zanfo::native_view::text_renderer
