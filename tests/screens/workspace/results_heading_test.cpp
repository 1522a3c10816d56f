/*
 * Checks the texts that state how many documents a result holds, and the digit grouping used in
 * the text for a cut answer.
 */
#include "screens/workspace/results_heading.h"

#include <gtest/gtest.h>

namespace zanfo::workspace {
namespace {

// The two texts write numbers differently: 100000 stays ungrouped in the count but becomes 100,000
// in the cut message.
TEST(ResultsHeadingTest, CountsDocumentsAndSaysWhenTheAnswerWasCut) {
  EXPECT_EQ(documentCountText(0), "0 documents");
  EXPECT_EQ(documentCountText(1), "1 document");
  EXPECT_EQ(documentCountText(25), "25 documents");
  EXPECT_EQ(documentCountText(100000), "100000 documents");
  EXPECT_EQ(cutAnswerText(100000),
            "Showing the first 100,000 documents; narrow the filter to see the rest");
  EXPECT_EQ(cutAnswerText(73512),
            "Showing the first 73,512 documents; narrow the filter to see the rest");
  EXPECT_EQ(cutAnswerText(0), "Showing the first 0 documents; narrow the filter to see the rest");
}

// 999 and 1000 stand on either side of the first comma. INT64_MIN has no positive counterpart in
// 64 bits, so grouping cannot rely on negating the number first.
TEST(ResultsHeadingTest, GroupsDigitsInThrees) {
  for (const auto& [number, text] : {std::pair<std::int64_t, const char*>{0, "0"},
                                     {999, "999"},
                                     {1000, "1,000"},
                                     {73512, "73,512"},
                                     {100000, "100,000"},
                                     {1234567, "1,234,567"},
                                     {-1000, "-1,000"},
                                     {INT64_MIN, "-9,223,372,036,854,775,808"}}) {
    EXPECT_EQ(groupedDigits(number), text);
  }
}

}  // namespace
}  // namespace zanfo::workspace
