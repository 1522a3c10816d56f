// The reading of array edits within what its budget allows: with any budget, from none up, a
// member is merged exactly as with room to spare (saved, or refused in the same words), or refused
// as too many changes; never another reading, never a write past what was taken (the sanitizers
// watch).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/json_tree.h"
#include "platform/mongo/bson_document.h"
#include "screens/document_editor/document_update.h"
#include "screens/document_editor/look_alikes.h"
#include "screens/document_editor/value_merge.h"

namespace zanfo::document_editor {
namespace {

using ::testing::MatchesRegex;

// An array of `count` elements, each `element(k)` as extended JSON.
std::string arrayOf(int count, const std::function<std::string(int)>& element) {
  std::string text = "[";
  for (int k = 0; k < count; ++k) {
    if (k > 0) text += ',';
    text += element(k);
  }
  return text + ']';
}

// A number stored as a Double, shown as typed.
std::string double_(int value) {
  return std::to_string(value) + ".5";
}

// The member "a" merged from `edited` (the editor's text) over `opened` (extended JSON) with a
// reading of `readingBytes` (none: as a save sizes it): its bytes, or the refusal, and how many
// bytes more the first take the budget refused asked for.
struct Merged {
  bool saved = false;
  std::string bytesOrRefusal;
  std::size_t shortfall = 0;
};
Merged mergeWithin(const std::string& opened, const std::string& edited,
                   std::optional<std::size_t> readingBytes) {
  platform::JsonObjectParse parsed = platform::parseJsonObject("{\"a\":" + opened + "}");
  const auto* document = std::get_if<platform::BsonDocument>(&parsed);
  const platform::JsonTreeReading text = platform::readJsonTree(edited);
  if (document == nullptr || !text.value) return {false, "the case does not read"};
  bson_iter_t stored;
  if (!bson_iter_init_find(&stored, document->get(), "a")) return {false, "no member"};
  StoredLookAlikes lookAlikes(document->get());
  ValueMerge merge("a", &stored, lookAlikes, readingBytes);
  platform::BsonDocument out(bson_new());
  if (!merge.append(*out.get(), *text.value)) {
    return {false, merge.refusal(), merge.readingBudget().shortfall()};
  }
  return {true,
          std::string(reinterpret_cast<const char*>(bson_get_data(out.get())), out.get()->len),
          merge.readingBudget().shortfall()};
}

// Where two merges part, for a failure's message: the bytes are long.
std::string whereTheyPart(const std::string& a, const std::string& b) {
  std::size_t at = 11;  // past the lengths of the document and of its array
  while (at < a.size() && at < b.size() && a[at] == b[at])
    ++at;
  std::string tails;
  for (const std::string* side : {&a, &b}) {
    tails += " |";
    for (std::size_t k = std::min(at, side->size()) - 8; k < std::min(at + 24, side->size()); ++k) {
      tails += ' ';
      tails += std::to_string(static_cast<unsigned char>((*side)[k]));
    }
  }
  return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
         ", first differing byte " + std::to_string(at) + tails;
}

struct BudgetCase {
  const char* shape;
  std::string opened;
  std::string edited;
};

std::vector<BudgetCase> budgetCases() {
  std::vector<BudgetCase> cases;
  // Values repeating, one of them a Double, with edits scattered among them.
  const auto repeating = [](int k) { return k % 4 == 3 ? double_(3) : std::to_string(k % 4); };
  cases.push_back(
      {"repeated values with scattered edits", arrayOf(80, repeating), arrayOf(80, [&](int k) {
         if (k == 7 || k == 23 || k == 41 || k == 66) return std::to_string(50 + k);
         if (k == 30) return std::to_string(9);
         return repeating(k);
       })});
  // A block moved to the end, among doubles and whole numbers, and one element changed.
  const auto shown = [](int k) { return k % 7 == 0 ? double_(k * 10) : std::to_string(k * 10); };
  cases.push_back({"a moved block", arrayOf(60, shown), arrayOf(60, [&](int k) {
                     const int from = k < 38 ? (k < 10 ? k : k + 12) : k - 28;
                     return from == 40 ? std::string("999") : shown(from);
                   })});
  // Nested arrays: two swapped, one changed inside, one grown.
  const auto inner = [](int k) {
    // Appended piece by piece: GCC 12 warns of overlapping copies (-Wrestrict, a false alarm) in
    // a chain of + at -O3.
    std::string text = "[";
    for (int i = 0; i < 3; ++i) {
      if (i > 0) text += ',';
      text += std::to_string(k + i);
    }
    return text + "]";
  };
  cases.push_back({"nested arrays", arrayOf(24, inner), arrayOf(24, [&](int k) {
                     if (k == 3) return inner(17);
                     if (k == 17) return inner(3);
                     if (k == 8) return std::string("[8,100,10]");
                     if (k == 12) return std::string("[12,13,14,15]");
                     return inner(k);
                   })});
  // Copies typed beside their value, and one element changed.
  const auto beside = [](int k) { return k % 2 == 0 ? double_(k) : std::to_string(k); };
  cases.push_back({"copies typed beside their value", arrayOf(40, beside), arrayOf(43, [&](int k) {
                     static const int kFrom[43] = {0,  1,  2,  3,  4,  5,  5,  6,  7,  8,  9,
                                                   10, 11, 12, 12, 13, 14, 15, 16, 17, 18, 19,
                                                   -1, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                                   30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
                     return kFrom[k] < 0 ? std::string("777") : beside(kFrom[k]);
                   })});
  // Elements removed alone between the equal ends, among repeated values.
  cases.push_back({"elements removed alone", arrayOf(40, repeating),
                   arrayOf(35, [&](int k) { return repeating(k < 12 ? k : k + 5); })});
  // Past the search's bound: 131 numbers, Int32 100,000 + k but for zeros at [10] and [128], an
  // Int64 at [127] and a Double at [129]; the first 65 moved to the end and 7 and 8 typed over
  // the Int64 and the Double, which every reading with the fewest moves stores in place; with 64
  // moved and 0 typed between them, those readings differ and the save is refused in words.
  const auto number = [](int k) {
    if (k == 10 || k == 128) return std::string("0");
    if (k == 127) return std::string(R"({"$numberLong":"1000001"})");
    return k == 129 ? std::string("1000002.5") : std::to_string(100000 + k);
  };
  const auto moved = [&](int count, const char* const typed[3]) {
    return arrayOf(131, [&, count](int k) {
      const int from = (k + count) % 131;
      return from >= 127 && from <= 129 && typed[from - 127] != nullptr ? typed[from - 127]
                                                                        : number(from);
    });
  };
  static const char* const kSevenAndEight[3] = {"7", nullptr, "8"};
  static const char* const kSevenEightZero[3] = {"7", "8", "0"};
  cases.push_back(
      {"a block moved past the search's bound", arrayOf(131, number), moved(65, kSevenAndEight)});
  cases.push_back({"a block moved past the search's bound, refused in words", arrayOf(131, number),
                   moved(64, kSevenEightZero)});
  return cases;
}

// A refusal as too many changes, whole: the array's place, the stretch the reading could not
// read (edited elements, or stored ones where only removed elements stand there) and the step
// that always is.
constexpr const char* kTooManyChangesInWhole =
    R"(^"a(\[[0-9]+\])*": too many changes in one array to tell which elements moved; save it in )"
    R"(smaller steps: (the (stored )?elements from \[[0-9]+\] to \[[0-9]+\]|(stored )?element )"
    R"(\[[0-9]+\]) )"
    R"(could not be read, and up to 24 elements inserted, removed or changed in one step always )"
    R"(are$)";

TEST(ReadingBudget, AnyBudgetMergesAsRoomToSpareWouldOrRefusesAsTooManyChanges) {
  constexpr std::size_t kRoomToSpare = std::size_t{1} << 32;
  for (const BudgetCase& c : budgetCases()) {
    SCOPED_TRACE(c.shape);
    const Merged spare = mergeWithin(c.opened, c.edited, kRoomToSpare);
    ASSERT_EQ(spare.bytesOrRefusal.find("too many changes"), std::string::npos);
    // From none up: after each budget refused, the least that lets the take it refused pass, so
    // that every take is refused once; past where it merges, larger steps.
    std::size_t bytes = 0;
    std::size_t steps = 0;
    for (std::optional<std::size_t> enough; !enough || bytes < 4 * *enough; ++steps) {
      const Merged merged = mergeWithin(c.opened, c.edited, bytes);
      if (merged.shortfall == 0) {
        EXPECT_EQ(merged.saved, spare.saved) << "within " << bytes << " bytes";
        EXPECT_TRUE(merged.bytesOrRefusal == spare.bytesOrRefusal)
            << "within " << bytes << " bytes: "
            << (spare.saved ? whereTheyPart(merged.bytesOrRefusal, spare.bytesOrRefusal)
                            : merged.bytesOrRefusal);
        if (!enough) enough = bytes;
      } else {
        EXPECT_THAT(merged.bytesOrRefusal, MatchesRegex(kTooManyChangesInWhole))
            << "within " << bytes << " bytes";
      }
      bytes = enough ? bytes + bytes / 4 : bytes + merged.shortfall;
      ASSERT_LT(steps, 100000u) << "still refused within " << bytes << " bytes";
    }
  }
}

// Two values leaning opposite ways over tens of thousands of elements: the tilted tally of what is
// left to set aside falls far below 0, and must still bound nothing wrongly.
TEST(ReadingBudget, ALongArrayOfTwoValuesLeaningOppositeWaysIsReadExactly) {
  constexpr int kPairs = 17000;
  // Stored: two 0s, then 1 and 2.5 in turn, one more 2.5; edited: the 0s gone, one more 1.
  const std::string opened = arrayOf(2 * kPairs + 3, [](int k) {
    if (k < 2) return std::string("0");
    return k % 2 == 0 && k < 2 * kPairs + 2 ? std::string("1") : double_(2);
  });
  const std::string edited =
      arrayOf(2 * kPairs + 1, [](int k) { return k % 2 == 0 ? std::string("1") : double_(2); });
  // Every element kept in place but the last 1, which replaces the last 2.5 and takes its type.
  const std::string expected = arrayOf(2 * kPairs + 1, [](int k) {
    if (k == 2 * kPairs) return std::string("{\"$numberDouble\":\"1\"}");
    return k % 2 == 0 ? std::string("1") : double_(2);
  });
  const Merged merged = mergeWithin(opened, edited, std::nullopt);
  ASSERT_TRUE(merged.saved) << merged.bytesOrRefusal;
  platform::JsonObjectParse parsed = platform::parseJsonObject("{\"a\":" + expected + "}");
  const auto* document = std::get_if<platform::BsonDocument>(&parsed);
  ASSERT_NE(document, nullptr);
  const std::string want(reinterpret_cast<const char*>(bson_get_data(document->get())),
                         document->get()->len);
  EXPECT_TRUE(merged.bytesOrRefusal == want) << whereTheyPart(merged.bytesOrRefusal, want);
}

}  // namespace
}  // namespace zanfo::document_editor
