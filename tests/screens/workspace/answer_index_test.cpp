/*
 * Checks how the text of a JSON array is split into byte spans, one per element, each with a count
 * of its fields. The spans are compared with texts written out by hand and with what
 * nlohmann::json parses from the same answer. A further test trims the spans to a bound on
 * documents and bytes.
 */
#include "screens/workspace/answer_index.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zanfo::workspace {
namespace {

struct Element {
  std::string text;
  std::int64_t shownFields;
  bool operator==(const Element&) const = default;
};

// Cuts each span's text out of the answer, so that a wrong offset shows as wrong text. The end is
// exclusive: "[7]" gives begin 1, end 2 and the text "7".
std::vector<Element> elementsOf(const std::string& answer) {
  std::vector<Element> found;
  for (const DocumentSpan& span : indexArrayElements(answer)) {
    found.push_back({answer.substr(static_cast<std::size_t>(span.begin),
                                   static_cast<std::size_t>(span.end - span.begin)),
                     span.shownFields});
  }
  return found;
}

TEST(AnswerIndexTest, FindsEveryElementWithItsShownFieldCount) {
  struct Case {
    std::string answer;
    std::vector<Element> expected;
  };
  // The count takes top-level members other than "_id", repeated ones included; nested members add
  // nothing, and an element that is not an object has 0. Brackets, commas and escaped quotes
  // inside strings must not end an element.
  const std::vector<Case> cases = {
      {"[]", {}},
      {" [ ] ", {}},
      {R"([{"_id":1,"a":2}])", {{R"({"_id":1,"a":2})", 1}}},
      {R"([{"_id":{"$oid":"x"},"n":{"_id":1,"b":[1,{"c":2}]},"s":"}],\"{"},{}])",
       {{R"({"_id":{"$oid":"x"},"n":{"_id":1,"b":[1,{"c":2}]},"s":"}],\"{"})", 2}, {"{}", 0}}},
      {"[ {\"a\" : 1 ,\n \"b\":[ ]} , 5 ,\"x,]\",true,null,-1.5e3,[1,[2]] ]",
       {{"{\"a\" : 1 ,\n \"b\":[ ]}", 2},
        {"5", 0},
        {R"("x,]")", 0},
        {"true", 0},
        {"null", 0},
        {"-1.5e3", 0},
        {"[1,[2]]", 0}}},
      {R"([{"_id":1,"_id":2,"k\"":3}])", {{R"({"_id":1,"_id":2,"k\"":3})", 1}}},
      {"[7]", {{"7", 0}}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(nlohmann::json::accept(c.answer)) << c.answer;
    EXPECT_EQ(elementsOf(c.answer), c.expected) << c.answer;
  }
}

// A text from elsewhere keeps nothing but its text: the first documents up to the count, each
// ending (with the closing bracket after it) within the bytes.
TEST(AnswerIndexTest, AnAnswerFromElsewhereIsHeldToTheAnswerBound) {
  const std::string answer = R"([{"_id":1},{"_id":2},{"_id":3}])";  // elements end at 10, 20, 30
  struct Case {
    platform::AnswerBound bound;
    std::size_t kept;
    bool cut;
  };
  // The closing bracket costs one byte: the third element ends at 30, so 31 bytes keep all three
  // and 30 keep two.
  for (const Case& c : {Case{{3, 1000}, 3, false}, Case{{2, 1000}, 2, true},
                        Case{{0, 1000}, 0, true}, Case{{3, 31}, 3, false}, Case{{3, 30}, 2, true},
                        Case{{3, 21}, 2, true}, Case{{3, 20}, 1, true}, Case{{3, 5}, 0, true}}) {
    // Indexed afresh for each case, because the trimming shortens this vector in place.
    std::vector<DocumentSpan> documents = indexArrayElements(answer);
    EXPECT_EQ(keepWithinAnswerBound(documents, c.bound), c.cut)
        << c.bound.documents << " " << c.bound.keptBytes;
    EXPECT_EQ(documents.size(), c.kept) << c.bound.documents << " " << c.bound.keptBytes;
  }
}

TEST(AnswerIndexTest, EachElementReadsBackAsTheDocumentTheReaderSees) {
  const std::string answer =
      R"([{"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"},"t":"caf\u00e9 \"q\" \\","a":[{"x":[]}]},)"
      R"( {"d":{"$date":"2024-01-01T00:00:00Z"},"n":-0.5} ])";
  // An ordered_json keeps members in the order of the text, so the dumps below also compare their
  // order, while whitespace drops out.
  const nlohmann::ordered_json whole = nlohmann::ordered_json::parse(answer);
  const std::vector<DocumentSpan> spans = indexArrayElements(answer);
  ASSERT_EQ(spans.size(), whole.size());
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const auto element = nlohmann::ordered_json::parse(
        answer.substr(static_cast<std::size_t>(spans[i].begin),
                      static_cast<std::size_t>(spans[i].end - spans[i].begin)));
    EXPECT_EQ(element.dump(), whole[i].dump());
  }
}

}  // namespace
}  // namespace zanfo::workspace
