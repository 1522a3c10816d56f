// The reference reader of array edits (fuzz/save_reading_reference.h), read directly: for each
// stored array and its edit, what the rule stores, or that it refuses.
#include "save_reading_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "documents_with_bytes.h"
#include "platform/json_tree.h"
#include "save_reading_stretches.h"
#include "save_sent_check.h"
#include "save_stored_tree.h"
#include "save_typing.h"

namespace zanfo::fuzzing {
namespace {

// Not JSON but a mark in the after column: the test compares it by content and moves on before
// after would be turned into a document.
constexpr const char* kRefused = "refused";

// One row of kCases. stored and after are wrapped as the value of "a" and turned into BSON, while
// edited is parsed alone, as a bare JSON array.
struct ReadingCase {
  const char* name;
  const char* stored;  // the array "a" holds, as extended JSON ("<FF>": that byte)
  const char* edited;  // the array as the user leaves it in the editor
  const char* after;   // what is stored, or kRefused
};

// Neither a choice nor a refusal anywhere: one value only.
bool isExact(const Expectation& expectation) {
  using Kind = Expectation::Kind;
  // The walk goes down through parts, so one choice or refusal deep inside makes the whole
  // inexact. A node without parts passes on its own kind, since all_of over nothing is true.
  return expectation.kind != Kind::kEither && expectation.kind != Kind::kRefused &&
         expectation.kind != Kind::kBounded &&
         std::all_of(expectation.parts.begin(), expectation.parts.end(), isExact);
}

// A number typed in the editor carries no type, so each row shows which stored element it takes
// its type from. With 1, 2.5, Long 7, 4 stored and 1, 8, 4 left, 8 stands where both 2.5 and Long
// 7 are gone, and their types differ: refused. With a 3 stored between those two and kept, 8 comes
// after the 3, where only Long 7 is gone, so it is stored as Long 8.
const ReadingCase kCases[] = {
    {"Int64: the last moved to the front, the first typed 9",
     R"([{"$numberLong":"1"},{"$numberLong":"2"},{"$numberLong":"3"}])",
     R"([{"$numberLong":"3"},9,{"$numberLong":"2"}])",
     R"([{"$numberLong":"3"},{"$numberLong":"9"},{"$numberLong":"2"}])"},
    {"Double: the first and last swapped, then 3.5 typed 2", R"([1.5,2.5,3.5])", R"([3.5,2.5,2])",
     R"([3.5,2.5,{"$numberDouble":"2"}])"},
    {"Int64: the first moved to the end and typed 9",
     R"([{"$numberLong":"1"},{"$numberLong":"2"},{"$numberLong":"3"}])",
     R"([{"$numberLong":"2"},{"$numberLong":"3"},9])",
     R"([{"$numberLong":"2"},{"$numberLong":"3"},{"$numberLong":"9"}])"},
    {"MinKey, MaxKey, 1.5 reversed, 1.5 typed 2", R"([{"$minKey":1},{"$maxKey":1},1.5])",
     R"([2,{"$maxKey":1},{"$minKey":1}])",
     R"([{"$numberDouble":"2"},{"$maxKey":1},{"$minKey":1}])"},
    {"2.5 cut, pasted after 7 and typed 3", R"([{"$numberLong":"5000000000"},2.5,7,"x"])",
     R"([5000000000,7,3,"x"])", R"([{"$numberLong":"5000000000"},7,{"$numberDouble":"3"},"x"])"},
    {"objects alike but for the type of v, both changed in place",
     R"([{"t":"x","v":{"$numberLong":"5"}},{"t":"x","v":2.5}])",
     R"([{"t":"y","v":8},{"t":"x","v":7}])",
     R"([{"t":"y","v":{"$numberLong":"8"}},{"t":"x","v":{"$numberDouble":"7"}}])"},
    {"arrays alike but for a type, both changed in place", R"([[1,{"$numberLong":"5"}],[1,2.5]])",
     R"([[9,8],[1,7]])", R"([[9,{"$numberLong":"8"}],[1,{"$numberDouble":"7"}]])"},
    {"strings not UTF-8 that show alike stay with their objects",
     R"([{"t":"x","s":"<FF>"},{"t":"x","s":"<FE>"}])",
     R"([{"t":"y","s":"\ufffd"},{"t":"x","s":"\ufffd","n":1}])",
     R"([{"t":"y","s":"<FF>"},{"t":"x","s":"<FE>","n":1}])"},
    {"four objects, every v typed in place",
     R"([{"t":"x","v":{"$numberLong":"1"}},{"t":"x","v":{"$numberLong":"2"}},{"t":"x","v":3.5},
         {"t":"x","v":4}])",
     R"([{"t":"x","v":11},{"t":"x","v":12},{"t":"x","v":13},{"t":"x","v":14}])",
     R"([{"t":"x","v":{"$numberLong":"11"}},{"t":"x","v":{"$numberLong":"12"}},
         {"t":"x","v":{"$numberDouble":"13"}},{"t":"x","v":14}])"},
    {"a weak likeness across a kept element loses to the element's own place",
     R"([{"k":1,"v":{"$numberLong":"5"}},"sep",{"m":2,"v":2.5}])",
     R"([{"k":9,"v":6},"sep",{"k":1,"v":7}])",
     R"([{"k":9,"v":{"$numberLong":"6"}},"sep",{"k":1,"v":{"$numberDouble":"7"}}])"},
    {"arrays in objects, both changed in place", R"([{"k":[1,{"$numberLong":"2"}]},{"k":[3,2.5]}])",
     R"([{"k":[3,7]},{"k":[1,8]}])",
     R"([{"k":[3,{"$numberLong":"7"}]},{"k":[1,{"$numberDouble":"8"}]}])"},
    {"a mixed array typed anew, shorter", R"([1.5,{"$numberLong":"2"},"s"])", R"([7])", R"([7])"},
    {"8 could replace 2.5 or Long 7", R"([1,2.5,{"$numberLong":"7"},4])", R"([1,8,4])", kRefused},
    {"8 replaces Long 7, which keeps the order", R"([1,2.5,3,{"$numberLong":"7"},4])",
     R"([1,3,8,4])", R"([1,3,{"$numberLong":"8"},4])"},
    {"Long 1 typed 9", R"([{"$numberLong":"1"}])", R"([9])", R"([{"$numberLong":"9"}])"},
    {"Int64: 5 inserted, 2 typed 9",
     R"([{"$numberLong":"1"},{"$numberLong":"2"},{"$numberLong":"4"}])", R"([1,5,9,4])",
     R"([{"$numberLong":"1"},{"$numberLong":"5"},{"$numberLong":"9"},{"$numberLong":"4"}])"},
    {"the first object moved to the end, one member typed",
     R"([{"n":"A","v":{"$numberLong":"5"},"w":2.5,"s":"<FF>"},{"n":"B","v":1},{"n":"C","v":2}])",
     R"([{"n":"B","v":1},{"n":"C","v":2},{"n":"A","v":6,"w":2.5,"s":"\ufffd"}])",
     R"([{"n":"B","v":1},{"n":"C","v":2},
         {"n":"A","v":{"$numberLong":"6"},"w":2.5,"s":"<FF>"}])"},
};

// Each row is read against its stored array first, and the resulting expectation is then held
// against the after document. The ASSERT lines leave the whole test, not just the row, so a row
// that cannot be set up hides those after it.
TEST(SaveReadingReferenceTest, ReadsEachEditByTheRule) {
  for (const ReadingCase& c : kCases) {
    StoredDocument stored(testing::documentOf(std::string("{\"a\":") + c.stored + "}"));
    ASSERT_TRUE(stored.ready()) << c.name;
    const platform::JsonTreeReading edited = platform::readJsonTree(testing::withBytes(c.edited));
    ASSERT_TRUE(edited.value) << c.name;
    TypingRules typing(stored);
    // The wrapped document has "a" as its single field, so the first child of the root is the
    // array being edited.
    const Expectation expected = typing.of(*edited.value, nullptr, &stored.root().children[0]);
    if (std::string_view(c.after) == kRefused) {
      EXPECT_EQ(expected.kind, Expectation::Kind::kRefused) << c.name;
      // A refusal for another reason would not do: the words must be those for an ambiguous edit.
      EXPECT_NE(keyOf(expected).find(kAmbiguityWords), std::string::npos) << c.name;
      continue;
    }
    // Checked before the comparison with after, because an expectation that allows several results
    // could match after and yet prove less than the row claims.
    EXPECT_TRUE(isExact(expected)) << c.name << ": " << keyOf(expected);
    // The iterator below points into these bytes, so after has to live as long as the check that
    // uses it.
    const platform::BsonBytes after = testing::documentOf(std::string("{\"a\":") + c.after + "}");
    bson_t view;
    bson_iter_t array;
    ASSERT_TRUE(platform::viewBson(after, view) && bson_iter_init_find(&array, &view, "a"))
        << c.name;
    // The check gets the same typing that produced the expectation, and walks the expected array
    // against the iterator standing on "a".
    SentCheck check(typing);
    EXPECT_TRUE(check.value(expected, array, "a")) << c.name << ": " << check.failure();
  }
}

// The reader of long arrays stretch by stretch (fuzz/save_reading_stretches.h) against the
// reference reading the whole: random arrays of repeated values with separators between
// stretches, each stretch edited or not; wherever the stretches can be read apart, they read
// as the whole does.
TEST(SaveReadingReferenceTest, StretchesReadAsTheWholeWhereTheyCanBeReadApart) {
  // Values that repeat, of types a save keeps apart, and strings that show alike.
  const std::vector<std::string> repeated = {
      "0", R"({"$numberLong":"0"})", "0.5", R"("x")", R"("<FF>")", R"("<FE>")", R"({"k":1})"};
  // What an edited stretch types anew.
  const std::vector<std::string> typedAnew = {"0",      "7",           "0.5",
                                              R"("x")", R"("\ufffd")", R"({"k":2})"};
  // A fixed seed repeats the same rounds on each run. The distribution's results are left to the
  // standard library, so another library may draw other arrays.
  std::mt19937 random(53);
  // Draws from 0 to n - 1. n must be at least 1, as n - 1 would wrap around at 0; the calls below
  // pass constants or sizes that are not empty.
  const auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  // Counts the rounds that both readers decide, so that the test cannot pass by skipping nearly
  // all of them.
  int compared = 0;
  for (int round = 0; round < 150; ++round) {
    const std::size_t stretches = 2 + below(2);
    // How many entries from the front of repeated this round may use: 1 gives an array of "0"
    // alone between separators, 7 mixes in all of them. Small counts make the repeats dense.
    const std::size_t values = 1 + below(repeated.size());
    std::string stored = "[";
    std::string edited = "[";
    for (std::size_t s = 0; s < stretches; ++s) {
      if (s > 0) {
        // "s1" and "s2" occur in neither value list and are never edited, so each stands exactly
        // once on both sides and marks where one stretch ends.
        const std::string separator = "\"s" + std::to_string(s) + "\"";
        stored += separator + ",";
        edited += separator + ",";
      }
      const std::size_t length = 1 + below(3);
      std::vector<std::string> elements;
      for (std::size_t k = 0; k < length; ++k)
        elements.push_back(repeated[below(values)]);
      // The stored side is written before the edit below changes elements, so only the edited text
      // sees the change.
      for (const std::string& element : elements)
        stored += element + ",";
      // Half of the stretches are edited: an element typed anew, inserted or removed.
      if (below(2) == 0) {
        // length is at least 1, so this index is valid for all three edits. An insert goes before
        // it, hence never after the last element of the stretch.
        const std::size_t at = below(elements.size());
        switch (below(3)) {
          case 0:
            // The draw may equal the element it replaces, such as "0" over "0", so an edited
            // stretch can end up unchanged.
            elements[at] = typedAnew[below(typedAnew.size())];
            break;
          case 1:
            elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(at),
                            typedAnew[below(typedAnew.size())]);
            break;
          default:
            // Removing the element of a stretch of one leaves the stretch empty, with nothing on
            // its side of the separator.
            elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(at));
        }
      }
      for (std::string element : elements) {
        // Left as shown, a string that is not UTF-8 shows as U+FFFD.
        if (element == R"("<FF>")" || element == R"("<FE>")") element = R"("\ufffd")";
        edited += element + ",";
      }
    }
    // Both texts end in a comma here, which becomes the closing bracket. At least one separator is
    // written in each round, so even an edit that empties the stretches cannot leave a lone "[" to
    // be overwritten.
    stored.back() = ']';
    edited.back() = ']';
    StoredDocument document(testing::documentOf("{\"a\":" + stored + "}"));
    ASSERT_TRUE(document.ready()) << stored;
    const platform::JsonTreeReading text = platform::readJsonTree(edited);
    ASSERT_TRUE(text.value) << edited;
    const StoredNode& array = document.root().children[0];
    TypingRules typing(document);
    // Where the stretches cannot be read apart there is no claim to test, so the round is dropped
    // before the whole is read. A whole reading that is beyond drops it as well, and neither
    // counts as compared.
    const ArrayReading apart = readInStretches(*text.value, array, typing);
    if (apart.verdict == ArrayReading::Verdict::kBeyond) continue;
    const ArrayReading whole = readArray(*text.value, array, typing, 20'000);
    if (whole.verdict == ArrayReading::Verdict::kBeyond) continue;
    ++compared;
    const std::string trace = stored + " edited " + edited;
    // The verdicts must agree before anything else is compared, since the verdict decides whether
    // elements or refusals hold the answer.
    ASSERT_EQ(apart.verdict, whole.verdict) << trace;
    if (whole.verdict == ArrayReading::Verdict::kStored) {
      // Fatal on purpose: the loop below runs over the whole reading's elements and uses the same
      // index in the other vector.
      ASSERT_EQ(apart.elements.size(), whole.elements.size()) << trace;
      for (std::size_t i = 0; i < whole.elements.size(); ++i)
        EXPECT_EQ(keyOf(apart.elements[i]), keyOf(whole.elements[i])) << trace << " at " << i;
    } else {
      // Neither verdict is kBeyond or kStored here, so the refusals themselves must be equal, not
      // just present.
      EXPECT_EQ(apart.refusals, whole.refusals) << trace;
    }
  }
  // Most rounds are read both ways.
  EXPECT_GT(compared, 75);
}

}  // namespace
}  // namespace zanfo::fuzzing
