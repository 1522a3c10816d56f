// Elements inserted, removed, swapped or moved together with a change in one save: a changed
// element is merged with the stored element it replaced, so that its untouched members keep their
// bytes and its typed numbers their types; where that element cannot be told, the save is
// refused in words and nothing is stored. Checked against the BSON bytes that the wire-protocol
// test server holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mongo/bson_document.h"
#include "saved_document_fixture.h"
#include "screens/document_editor/array_reading/element_pairing.h"
#include "screens/workspace/query_runner.h"
#include "services/status.h"

namespace zanfo::document_editor::testing {
namespace combined_edits {
namespace {

// A regular expression /a/ stored with its options as "mi": libbson writes them sorted, so the
// bytes are mended afterwards.
constexpr char kSortedRegex[] = {'a', '\0', 'i', 'm', '\0'};
constexpr char kUnsortedRegex[] = {'a', '\0', 'm', 'i', '\0'};
constexpr char kRegex[] = R"({"$regularExpression": {"pattern": "a", "options": "im"}})";
constexpr char kShownRegex[] = R"({"$regularExpression": {"pattern": "a", "options": "mi"}})";

// The BSON of {"v": value} read by libbson from extended JSON, then mended as a server may hold
// it: each "~" in a string is the byte 0xFF and each "^" the byte 0xFE (not UTF-8, both shown as
// U+FFFD), and each /a/ has the options "mi".
std::string storedBytesOf(const std::string& value) {
  const std::string json = R"({"v": )" + value + "}";
  bson_error_t error;
  bson_t* document = bson_new_from_json(reinterpret_cast<const std::uint8_t*>(json.data()),
                                        static_cast<ssize_t>(json.size()), &error);
  if (document == nullptr) {
    ADD_FAILURE() << error.message << " in " << json;
    return {};
  }
  std::string bytes(reinterpret_cast<const char*>(bson_get_data(document)), document->len);
  bson_destroy(document);
  for (char& byte : bytes) {
    if (byte == '~') byte = '\xff';
    if (byte == '^') byte = '\xfe';
  }
  const std::string sorted(kSortedRegex, sizeof kSortedRegex);
  for (std::size_t at = bytes.find(sorted); at != std::string::npos; at = bytes.find(sorted, at))
    bytes.replace(at, sorted.size(), kUnsortedRegex, sizeof kUnsortedRegex);
  return bytes;
}

// Replaces each `what` in `text`.
std::string withEach(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// One array member: as stored, as the user saves it, and as it must be stored then. In `stored`
// and `expected` "R" stands for /a/mi; in `edited` "R" stands for it as the editor shows it, and
// "~" for the U+FFFD that the editor shows for a byte that is not UTF-8.
struct Row {
  const char* name;
  const char* stored;
  const char* edited;
  const char* expected;
};

std::string storedText(const char* text) {
  return withEach(text, "R", kRegex);
}

std::string editedText(const char* text) {
  return withEach(withEach(withEach(text, "R", kShownRegex), "~", "\\ufffd"), "^", "\\ufffd");
}

// Edits that move elements and change one in the same save, on arrays of objects, plain arrays and
// arrays of arrays.
const Row kCombinedEdits[] = {
    {"objects: one inserted before a changed one",
     R"([{"sku": "A", "qty": {"$numberLong": "1"}, "price": 2.5},
         {"sku": "B", "qty": {"$numberLong": "2"}, "price": 4.5}])",
     R"([{"sku": "N", "qty": 1, "price": 1.5}, {"sku": "A", "qty": 5, "price": 3},
         {"sku": "B", "qty": {"$numberLong": "2"}, "price": 4.5}])",
     R"([{"sku": "N", "qty": 1, "price": 1.5},
         {"sku": "A", "qty": {"$numberLong": "5"}, "price": 3.0},
         {"sku": "B", "qty": {"$numberLong": "2"}, "price": 4.5}])"},
    {"objects: one removed before a changed one",
     R"([{"sku": "A", "qty": 1, "price": 2}, {"sku": "B", "qty": {"$numberLong": "2"}, "price": 4.5},
         {"sku": "C", "qty": {"$numberLong": "3"}, "price": 6.5}])",
     R"([{"sku": "B", "qty": 7, "price": 4.5},
         {"sku": "C", "qty": {"$numberLong": "3"}, "price": 6.5}])",
     R"([{"sku": "B", "qty": {"$numberLong": "7"}, "price": 4.5},
         {"sku": "C", "qty": {"$numberLong": "3"}, "price": 6.5}])"},
    {"objects with text that is not UTF-8 and /a/mi: one inserted before a changed one",
     R"([{"sku": "A", "qty": {"$numberLong": "1"}, "note": "ab~cd", "re": R},
         {"sku": "B", "qty": {"$numberLong": "2"}, "note": "ab~cd", "re": R}])",
     R"([{"sku": "N", "qty": 1}, {"sku": "A", "qty": 5, "note": "ab~cd", "re": R},
         {"sku": "B", "qty": {"$numberLong": "2"}, "note": "ab~cd", "re": R}])",
     R"([{"sku": "N", "qty": 1}, {"sku": "A", "qty": {"$numberLong": "5"}, "note": "ab~cd", "re": R},
         {"sku": "B", "qty": {"$numberLong": "2"}, "note": "ab~cd", "re": R}])"},
    {"objects with text that is not UTF-8 and /a/mi: one removed before a changed one",
     R"([{"sku": "A", "qty": 1, "note": "x~"}, {"sku": "B", "qty": 2.5, "note": "ab~cd", "re": R},
         {"sku": "C", "qty": 3}])",
     R"([{"sku": "B", "qty": 7, "note": "ab~cd", "re": R}, {"sku": "C", "qty": 3}])",
     R"([{"sku": "B", "qty": 7.0, "note": "ab~cd", "re": R}, {"sku": "C", "qty": 3}])"},
    {"objects: swapped, the qty of one changed",
     R"([{"sku": "A", "qty": {"$numberLong": "1"}, "price": 2.5},
         {"sku": "B", "qty": {"$numberLong": "2"}, "price": 4.5}])",
     R"([{"sku": "B", "qty": {"$numberLong": "2"}, "price": 4.5},
         {"sku": "A", "qty": 5, "price": 2.5}])",
     R"([{"sku": "B", "qty": {"$numberLong": "2"}, "price": 4.5},
         {"sku": "A", "qty": {"$numberLong": "5"}, "price": 2.5}])"},
    {"objects: swapped, the price of one changed",
     R"([{"sku": "A", "qty": {"$numberLong": "1"}, "price": 2.5},
         {"sku": "B", "qty": {"$numberLong": "2"}, "price": 4.5}])",
     R"([{"sku": "B", "qty": {"$numberLong": "2"}, "price": 4.5},
         {"sku": "A", "qty": {"$numberLong": "1"}, "price": 3}])",
     R"([{"sku": "B", "qty": {"$numberLong": "2"}, "price": 4.5},
         {"sku": "A", "qty": {"$numberLong": "1"}, "price": 3.0}])"},
    {"objects with text that is not UTF-8 and /a/mi: moved to the end and changed",
     R"([{"sku": "A", "qty": {"$numberLong": "1"}, "note": "ab~cd", "re": R}, {"sku": "B"},
         {"sku": "C"}])",
     R"([{"sku": "B"}, {"sku": "C"}, {"sku": "A", "qty": 9, "note": "ab~cd", "re": R}])",
     R"([{"sku": "B"}, {"sku": "C"},
         {"sku": "A", "qty": {"$numberLong": "9"}, "note": "ab~cd", "re": R}])"},
    {"arrays: one moved to the end and changed", R"([[1, 2.0], ["x", true], [null]])",
     R"([["x", true], [null], [1, 3]])", R"([["x", true], [null], [1, 3.0]])"},
    {"arrays with text that is not UTF-8 and /a/mi: one moved to the end and changed",
     R"([[1, 2.0, "ab~cd", R], ["x"]])", R"([["x"], [1, 3, "ab~cd", R]])",
     R"([["x"], [1, 3.0, "ab~cd", R]])"},
    {"plain: one inserted, a double typed as the number after it, the last changed",
     R"([1, 2.5, 3, 4])", R"([0, 1, 3, 3, 5])", R"([0, 1, 3.0, 3, 5])"},
};

// {"_id": 1, "<name>": <value>, ...} from the values' BSON ({"v": value}).
std::string documentOf(const std::vector<std::pair<std::string, std::string>>& members) {
  bson_t* document = bson_new();
  bson_append_int32(document, "_id", -1, 1);
  for (const auto& [name, valueBytes] : members) {
    bson_t value;
    bson_iter_t iter;
    if (bson_init_static(&value, reinterpret_cast<const std::uint8_t*>(valueBytes.data()),
                         valueBytes.size()) &&
        bson_iter_init_find(&iter, &value, "v")) {
      platform::appendExactly(*document, name, iter);
    }
  }
  std::string bytes(reinterpret_cast<const char*>(bson_get_data(document)), document->len);
  bson_destroy(document);
  return bytes;
}

class CombinedEditsTest : public SavedDocumentTest {
 protected:
  // Saves each row's edit as a member of one document and compares what the server then holds
  // of each with what the row expects, byte for byte.
  template <std::size_t kCount>
  void saveEachAndCompare(const std::string& collection, const Row (&rows)[kCount]) {
    std::vector<std::pair<std::string, std::string>> stored;
    std::string text = "{";
    for (const Row& row : rows) {
      stored.emplace_back(row.name, storedBytesOf(storedText(row.stored)));
      text +=
          std::string(text.size() > 1 ? ", \"" : "\"") + row.name + "\": " + editedText(row.edited);
    }
    text += "}";
    openIn(collection, documentOf(stored));
    saveText(text);
    ASSERT_EQ(services::lastStatus().text, "Document saved");
    const std::string saved = storedIn(collection);
    for (const Row& row : rows) {
      const std::string want = storedBytesOf(storedText(row.expected));
      EXPECT_EQ(memberBytes(saved, row.name), memberBytes(want, "v"))
          << row.name << ": stored " << typeName(memberBytes(saved, row.name)) << ", want "
          << typeName(memberBytes(want, "v"));
    }
  }
};

TEST_F(CombinedEditsTest, AChangedElementKeepsTheBytesAndTypesOfTheOneItReplaced) {
  saveEachAndCompare("items", kCombinedEdits);
}

// The one reading of an array edit: its examples, and edits that each stored a type the user did
// not type while the save said "Document saved". In `stored` and `expected` each "~" is the byte
// 0xFF and each "^" the byte 0xFE (see storedBytesOf); in `edited` both are the U+FFFD shown.
const Row kReadings[] = {
    {"Int64: the last moved to the front, the first typed 9",
     R"([{"$numberLong": "1"}, {"$numberLong": "2"}, {"$numberLong": "3"}])",
     R"([{"$numberLong": "3"}, 9, {"$numberLong": "2"}])",
     R"([{"$numberLong": "3"}, {"$numberLong": "9"}, {"$numberLong": "2"}])"},
    {"Double: the first and last swapped, one typed 2", "[1.5, 2.5, 3.5]", "[3.5, 2.5, 2]",
     "[3.5, 2.5, 2.0]"},
    {"Int64: the first moved to the end and typed 9",
     R"([{"$numberLong": "1"}, {"$numberLong": "2"}, {"$numberLong": "3"}])",
     R"([{"$numberLong": "2"}, {"$numberLong": "3"}, 9])",
     R"([{"$numberLong": "2"}, {"$numberLong": "3"}, {"$numberLong": "9"}])"},
    {"MinKey, MaxKey and 1½ reversed, 1½ typed 2", R"([{"$minKey": 1}, {"$maxKey": 1}, 1.5])",
     R"([2, {"$maxKey": 1}, {"$minKey": 1}])", R"([2.0, {"$maxKey": 1}, {"$minKey": 1}])"},
    {"the line 2½ cut, pasted after 7 and typed 3",
     R"([{"$numberLong": "5000000000"}, 2.5, 7, "x"])", R"([5000000000, 7, 3, "x"])",
     R"([{"$numberLong": "5000000000"}, 7, 3.0, "x"])"},
    {"objects alike but for their types, both changed in place",
     R"([{"t": "x", "v": {"$numberLong": "5"}}, {"t": "x", "v": 2.5}])",
     R"([{"t": "y", "v": 8}, {"t": "x", "v": 7}])",
     R"([{"t": "y", "v": {"$numberLong": "8"}}, {"t": "x", "v": 7.0}])"},
    {"arrays alike but for their types, both changed in place",
     R"([[1, {"$numberLong": "5"}], [1, 2.5]])", "[[9, 8], [1, 7]]",
     R"([[9, {"$numberLong": "8"}], [1, 7.0]])"},
    {"objects whose strings show alike, both changed in place",
     R"([{"t": "x", "s": "~"}, {"t": "x", "s": "^"}])",
     R"([{"t": "y", "s": "~"}, {"t": "x", "s": "~", "n": 1}])",
     R"([{"t": "y", "s": "~"}, {"t": "x", "s": "^", "n": 1}])"},
    {"four objects, each changed in place to resemble the next",
     R"([{"t": "a", "v": {"$numberLong": "1"}}, {"t": "b", "v": {"$numberLong": "2"}},
         {"t": "c", "v": 3.5}, {"t": "d", "v": 4}])",
     R"([{"t": "b", "v": 11}, {"t": "c", "v": 12}, {"t": "d", "v": 13}, {"t": "a", "v": 14}])",
     R"([{"t": "b", "v": {"$numberLong": "11"}}, {"t": "c", "v": {"$numberLong": "12"}},
         {"t": "d", "v": 13.0}, {"t": "a", "v": 14}])"},
    {"a changed object resembling one in another gap stays in its place",
     R"([{"k": 1, "v": {"$numberLong": "5"}}, "sep", {"m": 2, "v": 2.5}])",
     R"([{"k": 9, "v": 6}, "sep", {"k": 1, "v": 7}])",
     R"([{"k": 9, "v": {"$numberLong": "6"}}, "sep", {"k": 1, "v": 7.0}])"},
    {"a mixed array typed anew", R"([1.5, {"$numberLong": "2"}, "s"])", "[7]", "[7]"},
    {"a removal beside a change is read with the fewest moves",
     R"([1, 2.5, 3, {"$numberLong": "7"}, 4])", "[1, 3, 8, 4]",
     R"([1, 3, {"$numberLong": "8"}, 4])"},
    {"one Int64 typed anew", R"([{"$numberLong": "1"}])", "[9]", R"([{"$numberLong": "9"}])"},
    {"an object moved to the end and changed keeps its other members",
     R"([{"n": "a", "v": {"$numberLong": "1"}, "s": "~"}, {"n": "b"}, {"n": "c"}])",
     R"([{"n": "b"}, {"n": "c"}, {"n": "a", "v": 5, "s": "~"}])",
     R"([{"n": "b"}, {"n": "c"}, {"n": "a", "v": {"$numberLong": "5"}, "s": "~"}])"},
    {"Int64: one inserted beside one changed",
     R"([{"$numberLong": "1"}, {"$numberLong": "2"}, {"$numberLong": "4"}])",
     R"([{"$numberLong": "1"}, 5, 9, {"$numberLong": "4"}])",
     R"([{"$numberLong": "1"}, {"$numberLong": "5"}, {"$numberLong": "9"},
         {"$numberLong": "4"}])"},
    {"Double: one added at the end", "[1.5, 2.5]", "[1.5, 2.5, 7]", "[1.5, 2.5, 7.0]"},
};

TEST_F(CombinedEditsTest, AnArrayEditIsStoredAsItsBestReadingSays) {
  saveEachAndCompare("readings", kReadings);
}

// A save that is refused says why and stores nothing: the document stays as it was.
void expectRefused(const std::string& status, const std::string& member, const std::string& why,
                   const std::string& saved, const std::string& opened) {
  EXPECT_EQ(status, "Cannot save: \"" + member + "\": " + why);
  EXPECT_EQ(saved, opened) << member;
}

// Which stored element a changed one replaced cannot be told, and the choices differ in bytes.
TEST_F(CombinedEditsTest, AChangeWhoseStoredElementCannotBeToldIsRefused) {
  struct Case {
    const char* name;
    const char* stored;
    const char* edited;
    std::string why;
  };
  // What each reading would store, then what to do.
  const auto untold = [](const char* eitherOr) {
    return std::string(", which would store it as ") + eitherOr + "; " + kWhatToDoWhenUntold;
  };
  const std::string lookAlikes = std::string(", ") + kWhatToDoWithLookAlikes;
  const Case cases[] = {
      // 2.5 removed and 7 changed, or 2.5 changed and 7 removed: a double or a 64-bit integer.
      {"removed beside a changed one", R"([1, 2.5, {"$numberLong": "7"}, 4])", "[1, 8, 4]",
       "element [1] could replace stored element [1] or [2]" + untold("Double 8.0 or as Int64 8")},
      {"inserted beside a changed one", R"([1, 2.5, 4])", "[1, 9, 3, 4]",
       "element [1] could replace stored element [1] or be new" +
           untold("Double 9.0 or as Int32 9")},
      // No split of the save tells two look-alikes apart; changing one of them does.
      {"two that show alike moved", R"(["a~b", "a^b", 1, 2, 3])", R"([1, 2, 3, "a~b", "a^b"])",
       "element [3] could keep stored element [0] or [1]" + lookAlikes},
      {"one of two that show alike removed", R"(["a~b", "a^b", 1])", R"(["a~b", 1])",
       "element [0] could keep stored element [0] or [1]" + lookAlikes},
      {"a changed object that resembles two alike",
       R"([{"k": 1, "x": {"$numberLong": "5"}}, {"k": 1, "x": 5.5}, "p", "q", "r"])",
       R"(["p", "q", "r", {"k": 1, "x": 7}])",
       "element [3] could replace stored element [0] or [1]" +
           untold(R"(Object {"k":1,"x":{"$numberLong":"7"}} or as Object {"k":1,"x":7.0})")},
  };
  int collection = 0;
  for (const Case& c : cases) {
    const std::string name = "refused" + std::to_string(collection++);
    const std::string opened = documentOf({{c.name, storedBytesOf(storedText(c.stored))}});
    openIn(name, opened);
    saveText(std::string("{\"") + c.name + "\": " + editedText(c.edited) + "}");
    expectRefused(services::lastStatus().text, c.name, c.why, storedIn(name), opened);
  }
}

// Arrays past the search's bound of differences, as {"v": [...]}, the text the user saves for
// them, and what must be stored then: the array, or nothing when the save is refused.
struct PastTheBound {
  const char* name;
  std::string stored;
  std::string edited;
  std::string expected;
  const char* refusal = nullptr;
};

// Appends each element of an array under its index, and its text to `text`.
class ArrayBuilder {
 public:
  ArrayBuilder() : document_(bson_new()) { bson_append_array_begin(document_, "v", -1, &array_); }
  ~ArrayBuilder() { bson_destroy(document_); }
  ArrayBuilder(const ArrayBuilder&) = delete;
  ArrayBuilder& operator=(const ArrayBuilder&) = delete;

  bson_t* next() {
    key_ = std::to_string(count_++);
    return &array_;
  }
  const char* key() const { return key_.c_str(); }
  std::string bytes() {
    bson_append_array_end(document_, &array_);
    return {reinterpret_cast<const char*>(bson_get_data(document_)), document_->len};
  }

 private:
  bson_t* document_;
  bson_t array_;
  std::string key_;
  int count_ = 0;
};

std::string joined(const std::vector<std::string>& texts) {
  std::string text = "[";
  for (std::size_t i = 0; i < texts.size(); ++i)
    text += (i > 0 ? ", " : "") + texts[i];
  return text + "]";
}

// 2,000 elements, Int32 i at even places and Double i + 0.5 at odd ones; 260 odd ones typed as
// the whole number of an even one further on, which stays as it was.
PastTheBound typedAsLaterEvenOnes() {
  ArrayBuilder stored;
  ArrayBuilder expected;
  std::vector<std::string> edited;
  int typed = 0;
  for (int i = 0; i < 2000; ++i) {
    if (i % 2 == 0) {
      bson_append_int32(stored.next(), stored.key(), -1, i);
      bson_append_int32(expected.next(), expected.key(), -1, i);
      edited.push_back(std::to_string(i));
    } else if ((i - 1) % 6 == 0 && typed < 260) {
      ++typed;
      bson_append_double(stored.next(), stored.key(), -1, i + 0.5);
      bson_append_double(expected.next(), expected.key(), -1, i + 101);
      edited.push_back(std::to_string(i + 101));
    } else {
      bson_append_double(stored.next(), stored.key(), -1, i + 0.5);
      bson_append_double(expected.next(), expected.key(), -1, i + 0.5);
      edited.push_back(std::to_string(i) + ".5");
    }
  }
  return {"260 doubles typed as later whole numbers", stored.bytes(), joined(edited),
          expected.bytes()};
}

// Element i of 10,000 of four types by turns, and its text.
std::string appendMixed(ArrayBuilder& array, int i) {
  switch (i % 4) {
    case 0:
      bson_append_int32(array.next(), array.key(), -1, i);
      return std::to_string(i);
    case 1:
      bson_append_int64(array.next(), array.key(), -1, 5'000'000'000 + i);
      return std::to_string(5'000'000'000 + i);
    case 2:
      bson_append_double(array.next(), array.key(), -1, i + 0.5);
      return std::to_string(i) + ".5";
    default:
      const std::string text = "item " + std::to_string(i);
      bson_append_utf8(array.next(), array.key(), -1, text.c_str(), -1);
      return "\"" + text + "\"";
  }
}

// Reversed, and the double 6.5 typed as 8, which an Int32 elsewhere shows: which 8 is which
// cannot be told.
PastTheBound reversedWithADoubleTypedAsAnother() {
  ArrayBuilder stored;
  std::vector<std::string> edited;
  for (int i = 0; i < 10000; ++i) {
    const std::string shown = appendMixed(stored, i);
    edited.push_back(i == 6 ? "8" : shown);
  }
  std::reverse(edited.begin(), edited.end());
  return {"10,000 reversed and a double typed as an integer beside",
          stored.bytes(),
          joined(edited),
          {},
          "too many changes in one array to tell which elements moved; save it in smaller steps: "
          "the elements from [0] to [9999] could not be read, and up to 24 elements inserted, "
          "removed or changed in one step always are"};
}

// 1,666 elements, every sixth or so, each typed at its place as the whole number of an Int32
// further on, which stays as it was.
PastTheBound scatteredChangesInPlace() {
  const auto changedAt = [](int k) { return 6 * k + k % 4; };
  ArrayBuilder stored;
  ArrayBuilder expected;
  std::vector<std::string> edited;
  int next = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::string shown = appendMixed(stored, i);
    if (next < 1666 && i == changedAt(next)) {
      ++next;
      int typed = ((i + 12) / 4 + 1) * 4;
      if (typed % 24 == 0) typed += 4;  // one that is changed itself
      edited.push_back(std::to_string(typed));
      switch (i % 4) {
        case 1:
          bson_append_int64(expected.next(), expected.key(), -1, typed);
          break;
        case 2:
          bson_append_double(expected.next(), expected.key(), -1, typed);
          break;
        default:
          bson_append_int32(expected.next(), expected.key(), -1, typed);
      }
    } else {
      edited.push_back(shown);
      appendMixed(expected, i);
    }
  }
  return {"10,000 with 1,666 scattered changes", stored.bytes(), joined(edited), expected.bytes()};
}

TEST_F(CombinedEditsTest, PastTheSearchBoundASaveIsExactOrRefused) {
  const PastTheBound cases[] = {typedAsLaterEvenOnes(), reversedWithADoubleTypedAsAnother(),
                                scatteredChangesInPlace()};
  int collection = 0;
  for (const PastTheBound& c : cases) {
    const std::string name = "bound" + std::to_string(collection++);
    const std::string opened = documentOf({{"a", c.stored}});
    openIn(name, opened);
    saveText(std::string(R"({"a": )") + c.edited + "}");
    if (c.refusal != nullptr) {
      expectRefused(services::lastStatus().text, "a", c.refusal, storedIn(name), opened);
      continue;
    }
    ASSERT_EQ(services::lastStatus().text, "Document saved") << c.name;
    const std::string saved = memberBytes(storedIn(name), "a");
    const std::string want = memberBytes(c.expected, "v");
    EXPECT_EQ(saved, want) << c.name;
  }
}

}  // namespace
}  // namespace combined_edits
}  // namespace zanfo::document_editor::testing
