#include "screens/workspace/results_heading.h"

#include <gtest/gtest.h>

namespace zanfo::workspace {
namespace {

TEST(ResultsHeadingTest, CountsDocumentsOrSaysTheAnswerWasCut) {
  struct Case {
    std::int64_t count;
    bool cut;
    const char* text;
  };
  for (const Case& c : {
           Case{0, false, "0 documents"},
           Case{1, false, "1 document"},
           Case{25, false, "25 documents"},
           Case{100000, false, "100000 documents"},
           Case{100000, true,
                "Showing the first 100,000 documents; narrow the filter to see the rest"},
           Case{73512, true,
                "Showing the first 73,512 documents; narrow the filter to see the rest"},
           Case{0, true, "Showing the first 0 documents; narrow the filter to see the rest"},
       }) {
    EXPECT_EQ(documentCountText(c.count, c.cut), c.text);
  }
}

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
