// The save_path fuzz target's oracle, run on edits whose right save it must let pass, against
// saves altered to make one fault each: every one must be caught.
#include "save_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "documents_with_bytes.h"
#include "platform/json_tree.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "screens/document_editor/document_update.h"

namespace zanfo::fuzzing {
namespace {

using document_editor::DocumentUpdate;
using platform::JsonNode;

// Text that does not read gives empty bytes. Markers such as "<FF>" stay plain text here;
// documentOf is the reader that turns them into bytes.
platform::BsonBytes bsonOf(std::string_view json) {
  platform::JsonObjectParse read = platform::parseJsonObject(json);
  const auto* document = std::get_if<platform::BsonDocument>(&read);
  return document != nullptr ? platform::bytesOf(*document->get()) : platform::BsonBytes{};
}

// {"a": [<strings>, {"$date": "2024-01-01T00:00:00Z"} stored as an embedded document, 1]}: JSON
// cannot write it.
platform::BsonBytes arrayWithALookAlike(std::vector<const char*> strings = {}) {
  platform::BsonDocument document(bson_new());
  bson_t array;
  bson_t lookAlike;
  bson_append_array_begin(document.get(), "a", -1, &array);
  // BSON keys array elements by their decimal index. With {"a", "b"} the strings take "0" and "1",
  // the look-alike "2" and the closing number "3"; without strings the look-alike is "0" and the
  // number "1".
  for (std::size_t k = 0; k < strings.size(); ++k)
    bson_append_utf8(&array, std::to_string(k).c_str(), -1, strings[k], -1);
  const std::string at = std::to_string(strings.size());
  bson_append_document_begin(&array, at.c_str(), -1, &lookAlike);
  bson_append_utf8(&lookAlike, "$date", -1, "2024-01-01T00:00:00Z", -1);
  // libbson needs a child document ended before its parent is appended to again, so the look-alike
  // closes before the number goes in, and the array before the document.
  bson_append_document_end(&array, &lookAlike);
  bson_append_int32(&array, std::to_string(strings.size() + 1).c_str(), -1, 1);
  bson_append_array_end(document.get(), &array);
  return platform::bytesOf(*document.get());
}

// The parse result is dereferenced unchecked, so the text must be valid JSON; the cases pass
// literals and printed numbers.
JsonNode typed(std::string_view text) {
  return *platform::readJsonTree(text).value;
}

using testing::Replace;

// Rebuilds the update a save sends, down through "$set" and nested arrays, with the values that
// `replace` answers for changed and the others appended as they are. A refusal is left alone,
// having nothing to rebuild. Replace is a plain function pointer, so the lambdas passed here
// cannot capture.
void rewrite(DocumentUpdate& update, const Replace& replace) {
  if (!update.sends()) return;
  bson_t sent;
  bson_iter_t members;
  ASSERT_TRUE(platform::viewBson(update.update, sent) && bson_iter_init(&members, &sent));
  platform::BsonDocument rewritten(bson_new());
  testing::rebuild(*rewritten.get(), members, replace);
  update.update = platform::bytesOf(*rewritten.get());
}

// Overwrites the whole answer, whether it was a send or another refusal, and puts "Cannot save: "
// before the reason.
void refuse(DocumentUpdate& update, std::string why) {
  update = {DocumentUpdate::Outcome::kInvalid, {}, "Cannot save: " + std::move(why), {}};
}

// The numbers with a fraction in a JSON value, as typed.
void fractions(const JsonNode& node, std::vector<std::string>& found) {
  // The test is on the text and not on the value: 2.0 counts as a fraction, 1e-1 does not.
  if (node.isNumber() && node.text.find('.') != std::string::npos) found.push_back(node.text);
  for (const JsonNode& element : node.elements)
    fractions(element, found);
  for (const platform::JsonMember& member : node.members)
    fractions(member.value, found);
}

using Mutation =
    std::function<void(DocumentUpdate& update, std::string_view text, const platform::BsonBytes&)>;

const Mutation kMinusZeroLosesItsSign = [](DocumentUpdate& update, std::string_view,
                                           const platform::BsonBytes&) {
  rewrite(update, [](bson_t& out, const char* key, const bson_iter_t& value) {
    // Both zeros compare equal to 0.0, so -0.0 gets past this line and is written back as +0.0. A
    // zero that was positive comes out unchanged.
    if (!BSON_ITER_HOLDS_DOUBLE(&value) || bson_iter_double(&value) != 0.0) return false;
    return bson_append_double(&out, key, -1, 0.0);
  });
};

const Mutation kInt64BecomesDouble = [](DocumentUpdate& update, std::string_view,
                                        const platform::BsonBytes&) {
  rewrite(update, [](bson_t& out, const char* key, const bson_iter_t& value) {
    if (!BSON_ITER_HOLDS_INT64(&value)) return false;
    // 5000000001, the number the cases type, is below 2^53 and so exact as a double. The value
    // survives and the type alone is wrong, which a comparison by value would miss.
    return bson_append_double(&out, key, -1, static_cast<double>(bson_iter_int64(&value)));
  });
};

const Mutation kWholeDoubleBecomesInt32 = [](DocumentUpdate& update, std::string_view,
                                             const platform::BsonBytes&) {
  rewrite(update, [](bson_t& out, const char* key, const bson_iter_t& value) {
    if (!BSON_ITER_HOLDS_DOUBLE(&value)) return false;
    const double number = bson_iter_double(&value);
    // Leaves doubles that an Int32 cannot hold: 1.5 fails the first test, as does NaN, which
    // differs from itself, and infinity fails the second. 2.0 passes and becomes Int32 2, so the
    // cast cannot overflow.
    if (number != std::trunc(number) || std::abs(number) > 1e9) return false;
    return bson_append_int32(&out, key, -1, static_cast<std::int32_t>(number));
  });
};

const Mutation kReplacementCharacterBecomesFf = [](DocumentUpdate& update, std::string_view,
                                                   const platform::BsonBytes&) {
  rewrite(update, [](bson_t& out, const char* key, const bson_iter_t& value) {
    if (!BSON_ITER_HOLDS_UTF8(&value)) return false;
    std::uint32_t length = 0;
    std::string text(bson_iter_utf8(&value, &length));
    const std::size_t at = text.find("\xEF\xBF\xBD");
    if (at == std::string::npos) return false;
    text.replace(at, 3, 1, '\xFF');
    return bson_append_utf8(&out, key, -1, text.data(), static_cast<int>(text.size()));
  });
};

const Mutation kLookAlikeArraysRefused = [](DocumentUpdate& update, std::string_view,
                                            const platform::BsonBytes& opened) {
  bson_t view;
  std::string shown;
  // Looks for "$date" in the opened document as it is shown, so the refusal depends on what was
  // stored and not on the edit. An answer that is already a refusal stays as it is.
  if (update.sends() && platform::viewBson(opened, view) &&
      platform::appendRelaxedJson(shown, view) && shown.find("$date") != std::string::npos) {
    refuse(update,
           "\"a[0]\": it stands for an embedded document whose first member is named \"$date\", "
           "which JSON cannot tell from a typed value: it can only be kept as it is stored");
  }
};

// Refused for the reason of a reading that is not the best one: as a date that does not read
// over a string, where the best reading has it replace the look-alike.
const Mutation kLookAlikeRefusedAsADate = [](DocumentUpdate& update, std::string_view,
                                             const platform::BsonBytes&) {
  refuse(update, "\"a[1]\": {\"$date\":3.5} is not a date");
};

// Refuses the first fraction in the edited text that the stored document does not show. The
// message contradicts itself: it says that 2.5 cannot be stored exactly and that a double holds it
// as 2.5. The oracle has to check the claim, not just accept that a reason was given.
const Mutation kFractionsRefused = [](DocumentUpdate& update, std::string_view text,
                                      const platform::BsonBytes& opened) {
  bson_t view;
  std::string shown;
  std::vector<std::string> stored;
  std::vector<std::string> edited;
  if (!platform::viewBson(opened, view) || !platform::appendRelaxedJson(shown, view)) return;
  fractions(*platform::readJsonTree(shown).value, stored);
  fractions(*platform::readJsonTree(text).value, edited);
  for (const std::string& number : edited) {
    // Compared as text, so a fraction left untouched is found among the stored ones and passed
    // over, provided that it is still written the same way.
    if (std::find(stored.begin(), stored.end(), number) != stored.end()) continue;
    refuse(update,
           "\"a\": " + number + " cannot be stored exactly: a double holds it as " + number);
    return;
  }
};

// The short form of this refusal, with neither the elements concerned nor the closing words of
// kWhatIsAlwaysRead.
const Mutation kRefusedAsTooManyChanges = [](DocumentUpdate& update, std::string_view,
                                             const platform::BsonBytes&) {
  refuse(update,
         "\"a\": too many changes in one array to tell which elements moved; save it in smaller "
         "steps");
};

// {"a": [{"sku": "S0", "qty": 0}, ...]}: an array past what the reference reads.
platform::BsonBytes objects(std::size_t count) {
  std::string json = R"({"a":[)";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) json += ',';
    // Each element differs from the others in both members: the one at index 3 is
    // {"sku":"S3","qty":3}. Members keep this order, so a path ending in 1 reaches qty.
    json += R"({"sku":"S)" + std::to_string(i) + R"(","qty":)" + std::to_string(i) + "}";
  }
  return bsonOf(json + "]}");
}

struct MutationCase {
  const char* name;
  platform::BsonBytes stored;
  // A path counts from the top: {0, 1} is the second element of the first member's array, and one
  // number more enters that element. Edits apply in turn, each path being read against what the
  // edits before it left.
  std::function<void(EditedDocument&)> edit;
  Mutation mutation;
};

std::vector<MutationCase> mutationCases() {
  return {
      {"-0 typed at a Double's place, stored as +0.0", bsonOf(R"({"a":1.5})"),
       [](EditedDocument& edited) { edited.replace({0}, typed("-0")); }, kMinusZeroLosesItsSign},
      {"-0 typed in place in an array of doubles beside an insert elsewhere",
       bsonOf(R"({"a":[1.5,2.5,3.5],"b":[1]})"),
       [](EditedDocument& edited) {
         // Turns the 2.5 of "a" into -0, while the insert goes into "b". The sign has to survive
         // even though the save also carries a change of length in another array.
         edited.replace({0, 1}, typed("-0"));
         edited.insert({1}, 0, typed("\"x\""));
       },
       kMinusZeroLosesItsSign},
      {"5000000001 typed at an Int64's place, stored as a Double",
       bsonOf(R"({"a":{"$numberLong":"7"}})"),
       [](EditedDocument& edited) { edited.replace({0}, typed("5000000001")); },
       kInt64BecomesDouble},
      {"5000000001 typed in an object of an array, two elements swapped beside it",
       bsonOf(R"({"items":[{"sku":"A","qty":{"$numberLong":"1"}},7,8]})"),
       [](EditedDocument& edited) {
         edited.replace({0, 0, 1}, typed("5000000001"));  // over {"$numberLong": "1"}
         edited.swap({0}, 1, 2);
       },
       kInt64BecomesDouble},
      {"2 typed at a Double's place, stored as Int32", bsonOf(R"({"a":1.5})"),
       [](EditedDocument& edited) { edited.replace({0}, typed("2")); }, kWholeDoubleBecomesInt32},
      {"2 typed in an array of arrays of doubles", bsonOf(R"({"a":[[1.5,2.5],[3.5]]})"),
       [](EditedDocument& edited) {
         // Reaches the 2.5 in the first inner array, a place whose type can be known only by
         // following the nesting.
         edited.replace({0, 0, 1}, typed("2"));
       },
       kWholeDoubleBecomesInt32},
      {"\"ab\\ufffd\" typed, stored as the bytes \"ab\\xff\"", bsonOf(R"({"a":1})"),
       [](EditedDocument& edited) { edited.replace({0}, typed(R"("ab\ufffd")")); },
       kReplacementCharacterBecomesFf},
      {"\"ab\\ufffd\" inserted into an array", bsonOf(R"({"a":[1,2]})"),
       [](EditedDocument& edited) { edited.insert({0}, 2, typed(R"("ab\ufffd")")); },
       kReplacementCharacterBecomesFf},
      {"an array that holds a look-alike, two elements swapped", arrayWithALookAlike(),
       [](EditedDocument& edited) { edited.swap({0}, 0, 1); }, kLookAlikeArraysRefused},
      {"an array that holds a look-alike, one element moved and one inserted",
       arrayWithALookAlike(),
       [](EditedDocument& edited) {
         // [look-alike, 1] becomes [1, look-alike], and the insert then makes it [2, 1,
         // look-alike]. The look-alike changes its index but not its content, so its stored bytes
         // can be kept.
         edited.move({0}, 0, 1);
         edited.insert({0}, 0, typed("2"));
       },
       kLookAlikeArraysRefused},
      {"a look-alike typed over after an element before it removed, refused as a date",
       arrayWithALookAlike({"a", "b"}),
       [](EditedDocument& edited) {
         // ["a", "b", look-alike, 1] becomes ["b", look-alike, 1], so the next path finds the
         // look-alike at [1] and types 3.5 over its "$date". The text then reads {"$date":3.5},
         // which is the reading the faulty refusal complains about.
         edited.remove({0}, 0);
         edited.replace({0, 1, 0}, typed("3.5"));
       },
       kLookAlikeRefusedAsADate},
      {"2.5 typed over an Int32", bsonOf(R"({"a":1})"),
       [](EditedDocument& edited) { edited.replace({0}, typed("2.5")); }, kFractionsRefused},
      {"0.1 typed into an object of an array, an element removed before it",
       bsonOf(R"({"a":[{"n":1},{"n":2,"m":"x"}]})"),
       [](EditedDocument& edited) {
         // Typed before the removal, while the second object is still at [1]; once the first is
         // gone it would be {0, 0, 0}. The array ends as [{"n":0.1,"m":"x"}].
         edited.replace({0, 1, 0}, typed("0.1"));
         edited.remove({0}, 0);
       },
       kFractionsRefused},
      {"forty objects, three qty typed over and one removed, refused as too many changes",
       objects(40),
       [](EditedDocument& edited) {
         for (const std::size_t i : {3, 17, 30})
           edited.replace({0, i, 1}, typed("99"));
         // Removed last, since removing [10] first would shift the objects at [17] and [30] down
         // by one. Four changed elements are far below the 24 that kWhatIsAlwaysRead promises to
         // read, so a refusal for too many changes is false here.
         edited.remove({0}, 10);
       },
       kRefusedAsTooManyChanges},
  };
}

// Runs each case twice on one oracle. The real save has to pass, or an oracle that objects to
// everything would look good; the altered save has to be caught, or one that accepts everything
// would.
TEST(SaveOracleTest, CatchesEveryDeliberatelyFaultySaveAndLetsTheRealOnePass) {
  for (MutationCase& c : mutationCases()) {
    SaveOracle oracle(c.stored);
    ASSERT_TRUE(oracle.ready()) << c.name;
    c.edit(oracle.edited());
    const Save real = document_editor::setUpdateFor;
    // Takes the real answer and alters it, so the mutation is all that sets the two runs apart. It
    // captures the case by reference and is used up within the same turn of the loop.
    const Save faulty = [&](std::string_view text, const platform::BsonBytes& opened) {
      DocumentUpdate update = document_editor::setUpdateFor(text, opened);
      c.mutation(update, text, opened);
      return update;
    };
    const std::optional<std::string> realBroken = oracle.brokenBy(real);
    EXPECT_FALSE(realBroken.has_value()) << c.name << ": " << realBroken.value_or("");
    EXPECT_TRUE(oracle.brokenBy(faulty).has_value()) << c.name;
  }
}

// An answer a save may give: the "$set" it sends (extended JSON, "<FF>" a byte), or a refusal.
struct Answer {
  // One of the two is given. With both, updateOf would take the refusal; with neither, it would
  // add a null pointer to a string.
  const char* set = nullptr;
  const char* refusal = nullptr;
};

// Wraps the set in "$set" and reads it through documentOf, so "<FF>" and "<FE>" in it become
// bytes. A set that does not read as JSON would give an empty update.
DocumentUpdate updateOf(const Answer& answer) {
  if (answer.refusal != nullptr) return {DocumentUpdate::Outcome::kInvalid, {}, answer.refusal, {}};
  return {DocumentUpdate::Outcome::kSend,
          testing::documentOf(std::string(R"({"$set":)") + answer.set + "}"),
          {},
          {}};
}

// Array edits as the user makes them, the answer the rule gives and a faulty one: a changed
// element typed as another stored element it does not replace, containers crossed, bytes swapped.
struct ReadingFault {
  const char* name;
  const char* stored;  // extended JSON, "<FF>" a byte
  // The save is handed the resulting text and the stored bytes, not these steps. It has to work
  // out which stored element each typed one replaces, and that decides the type a bare number
  // gets.
  std::function<void(EditedDocument&)> edit;
  Answer right;
  Answer faulty;
};

std::vector<ReadingFault> readingFaults() {
  return {
      {"Int64: the last moved to the front, the first typed 9, stored as an Int32",
       R"({"a":[{"$numberLong":"1"},{"$numberLong":"2"},{"$numberLong":"3"}]})",
       [](EditedDocument& edited) {
         // [1, 2, 3] becomes [3, 1, 2], then [3, 9, 2]. The 9 replaces the 1, an Int64, and has to
         // be stored as one; the bare 9 of the faulty answer reads as an Int32.
         edited.move({0}, 2, 0);
         edited.replace({0, 1}, typed("9"));
       },
       {R"({"a":[{"$numberLong":"3"},{"$numberLong":"9"},{"$numberLong":"2"}]})"},
       {R"({"a":[{"$numberLong":"3"},9,{"$numberLong":"2"}]})"}},
      {"Double: two swapped, one typed 2, stored as an Int32",
       R"({"a":[1.5,2.5,3.5]})",
       [](EditedDocument& edited) {
         // [3.5, 2.5, 1.5] after the swap, then 2 over the 1.5. The other two are still there to
         // be recognized, which leaves the Double 1.5 as the one replaced.
         edited.swap({0}, 0, 2);
         edited.replace({0, 2}, typed("2"));
       },
       {R"({"a":[3.5,2.5,{"$numberDouble":"2"}]})"},
       {R"({"a":[3.5,2.5,2]})"}},
      {"Int64: the first moved to the end and typed 9, stored as an Int32",
       R"({"a":[{"$numberLong":"1"},{"$numberLong":"2"},{"$numberLong":"3"}]})",
       [](EditedDocument& edited) {
         // [2, 3, 1], then 9 over the 1. The replaced element is recognized by being the one
         // missing, although it was stored at the other end of the array.
         edited.move({0}, 0, 2);
         edited.replace({0, 2}, typed("9"));
       },
       {R"({"a":[{"$numberLong":"2"},{"$numberLong":"3"},{"$numberLong":"9"}]})"},
       {R"({"a":[{"$numberLong":"2"},{"$numberLong":"3"},9]})"}},
      {"MinKey, MaxKey, 1.5 reversed, 1.5 typed 2, stored as an Int32",
       R"({"a":[{"$minKey":1},{"$maxKey":1},1.5]})",
       [](EditedDocument& edited) {
         // The range runs from 0 up to but not including 3, so all three turn round and 1.5 comes
         // first. MinKey and MaxKey are both still present, so the 2 can replace nothing but the
         // Double.
         edited.reverse({0}, 0, 3);
         edited.replace({0, 0}, typed("2"));
       },
       {R"({"a":[{"$numberDouble":"2"},{"$maxKey":1},{"$minKey":1}]})"},
       {R"({"a":[2,{"$maxKey":1},{"$minKey":1}]})"}},
      {"2.5 cut, pasted after 7 and typed 3, stored as an Int32",
       R"({"a":[{"$numberLong":"5000000000"},2.5,7,"x"]})",
       [](EditedDocument& edited) {
         // The target index counts after the element is taken out: 2.5 lands at [2], behind the 7.
         // The Int32 7 and the Int64 are unchanged, so the 3 inherits from the 2.5.
         edited.move({0}, 1, 2);
         edited.replace({0, 2}, typed("3"));
       },
       {R"({"a":[{"$numberLong":"5000000000"},7,{"$numberDouble":"3"},"x"]})"},
       {R"({"a":[{"$numberLong":"5000000000"},7,3,"x"]})"}},
      {"objects alike but for the type of v, changed in place, crossed",
       R"({"a":[{"t":"x","v":{"$numberLong":"5"}},{"t":"x","v":2.5}]})",
       [](EditedDocument& edited) {
         // Both objects stay at their index, so each v keeps the type stored there: 8 is an Int64
         // and 7 a Double. The faulty answer has the right values with the two types exchanged.
         edited.replace({0, 0, 0}, typed(R"("y")"));
         edited.replace({0, 0, 1}, typed("8"));
         edited.replace({0, 1, 1}, typed("7"));
       },
       {R"({"a":[{"t":"y","v":{"$numberLong":"8"}},{"t":"x","v":{"$numberDouble":"7"}}]})"},
       {R"({"a":[{"t":"y","v":{"$numberDouble":"8"}},{"t":"x","v":{"$numberLong":"7"}}]})"}},
      {"arrays alike but for a type, changed in place, crossed",
       R"({"a":[[1,{"$numberLong":"5"}],[1,2.5]]})",
       [](EditedDocument& edited) {
         // The same exchange with arrays in place of objects, where there are no member names to
         // match by.
         edited.replace({0, 0, 0}, typed("9"));
         edited.replace({0, 0, 1}, typed("8"));
         edited.replace({0, 1, 1}, typed("7"));
       },
       {R"({"a":[[9,{"$numberLong":"8"}],[1,{"$numberDouble":"7"}]]})"},
       {R"({"a":[[9,{"$numberDouble":"8"}],[1,{"$numberLong":"7"}]]})"}},
      {"strings not UTF-8 that show alike, their objects changed, bytes swapped",
       R"({"a":[{"t":"x","s":"<FF>"},{"t":"x","s":"<FE>"}]})",
       [](EditedDocument& edited) {
         edited.replace({0, 0, 0}, typed(R"("y")"));
         // The whole object is typed anew, with U+FFFD where the byte fe was stored. The right
         // answer still keeps fe, since the string shows as it did before, and the faulty one
         // gives this object its neighbour's ff.
         edited.replace({0, 1}, typed(R"({"t":"x","s":"�","n":1})"));
       },
       {R"({"a":[{"t":"y","s":"<FF>"},{"t":"x","s":"<FE>","n":1}]})"},
       {R"({"a":[{"t":"y","s":"<FE>"},{"t":"x","s":"<FF>","n":1}]})"}},
      {"four objects, every v typed in place, types moved",
       R"({"a":[{"t":"x","v":{"$numberLong":"1"}},{"t":"x","v":{"$numberLong":"2"}},
                {"t":"x","v":3.5},{"t":"x","v":4}]})",
       [](EditedDocument& edited) {
         // Types 11, 12, 13 and 14 over an Int64, an Int64, a Double and an Int32. No v keeps its
         // value, so place and the equal "t" are what is left to match by.
         for (std::size_t i = 0; i < 4; ++i)
           edited.replace({0, i, 1}, typed(std::to_string(11 + i)));
       },
       {R"({"a":[{"t":"x","v":{"$numberLong":"11"}},{"t":"x","v":{"$numberLong":"12"}},
                 {"t":"x","v":{"$numberDouble":"13"}},{"t":"x","v":14}]})"},
       {R"({"a":[{"t":"x","v":{"$numberDouble":"11"}},{"t":"x","v":{"$numberLong":"12"}},
                 {"t":"x","v":{"$numberLong":"13"}},{"t":"x","v":14}]})"}},
      {"a weak likeness across a kept element wins over the own place",
       R"({"a":[{"k":1,"v":{"$numberLong":"5"}},"sep",{"m":2,"v":2.5}]})",
       [](EditedDocument& edited) {
         // The outer objects become {"k":9,"v":6} and {"k":1,"v":7}. The last now shares "k":1
         // with the first stored object, but "sep" is kept between them, so each is matched on its
         // own side of it: the 7 takes the Double of the stored 2.5 and not the Int64 of the 5.
         edited.replace({0, 0, 0}, typed("9"));
         edited.replace({0, 0, 1}, typed("6"));
         edited.replace({0, 2}, typed(R"({"k":1,"v":7})"));
       },
       {R"({"a":[{"k":9,"v":{"$numberLong":"6"}},"sep",{"k":1,"v":{"$numberDouble":"7"}}]})"},
       {R"({"a":[{"k":9,"v":6},"sep",{"k":1,"v":{"$numberLong":"7"}}]})"}},
      {"a mixed array typed anew as [7], stored as a Double",
       R"({"a":[1.5,{"$numberLong":"2"},"s"]})",
       [](EditedDocument& edited) { edited.replace({0}, typed("[7]")); },
       {R"({"a":[7]})"},
       {R"({"a":[{"$numberDouble":"7"}]})"}},
      {"8 could replace 2.5 or Long 7: saved as a Double instead of refused",
       R"({"a":[1,2.5,{"$numberLong":"7"},4]})",
       [](EditedDocument& edited) {
         // [1, 2.5, 7, 4] becomes [1, 7, 4], then [1, 8, 4]. The text does not show whether the
         // 2.5 or the Int64 7 was removed, and the two readings store 8 differently. Refusing is
         // therefore right, even though the edit itself typed over the 7.
         edited.remove({0}, 1);
         edited.replace({0, 1}, typed("8"));
       },
       {nullptr,
        R"(Cannot save: "a": element [1] could replace stored element [1] or [2], which would )"
        R"(store it as Double 8.0 or as Int64 8; change elements in place in one save, and )"
        R"(insert, remove or move elements in another)"},
       {R"({"a":[1,{"$numberDouble":"8"},4]})"}},
      {"2.5 removed, Long 7 typed 8, stored as a Double",
       R"({"a":[1,2.5,3,{"$numberLong":"7"},4]})",
       [](EditedDocument& edited) {
         // [1, 3, 7, 4], then 8 over the 7. Unlike the case before, a kept 3 stands between the
         // two candidates: 2.5 was before it and 8 comes after it, so the 8 can replace just the
         // Int64.
         edited.remove({0}, 1);
         edited.replace({0, 2}, typed("8"));
       },
       {R"({"a":[1,3,{"$numberLong":"8"},4]})"},
       {R"({"a":[1,3,{"$numberDouble":"8"},4]})"}},
      {"Int64: 5 inserted, 2 typed 9, the new one stored as an Int32",
       R"({"a":[{"$numberLong":"1"},{"$numberLong":"2"},{"$numberLong":"4"}]})",
       [](EditedDocument& edited) {
         // [1, 5, 2, 4], then 9 over the 2. Between the kept 1 and 4 lie two typed numbers and one
         // stored Int64; the right answer makes both of them Int64, as the rest of the array is.
         edited.insert({0}, 1, typed("5"));
         edited.replace({0, 2}, typed("9"));
       },
       {R"({"a":[{"$numberLong":"1"},{"$numberLong":"5"},{"$numberLong":"9"},)"
        R"({"$numberLong":"4"}]})"},
       {R"({"a":[{"$numberLong":"1"},5,{"$numberLong":"9"},{"$numberLong":"4"}]})"}},
  };
}

// Judges fixed answers instead of running the real save, so it checks the oracle's reading of
// array edits independently of what setUpdateFor does.
TEST(SaveOracleTest, HoldsArrayEditsToTheOneReading) {
  for (ReadingFault& c : readingFaults()) {
    SaveOracle oracle(testing::documentOf(c.stored));
    ASSERT_TRUE(oracle.ready()) << c.name;
    c.edit(oracle.edited());
    const auto answering = [](const Answer& answer) -> Save {
      // Ignores the text and the stored bytes it is given. It holds a reference to the answer,
      // which belongs to the case and outlives the call.
      return [&answer](std::string_view, const platform::BsonBytes&) { return updateOf(answer); };
    };
    const std::optional<std::string> rightBroken = oracle.brokenBy(answering(c.right));
    EXPECT_FALSE(rightBroken.has_value()) << c.name << ": " << rightBroken.value_or("");
    EXPECT_TRUE(oracle.brokenBy(answering(c.faulty)).has_value()) << c.name;
  }
}

// Arrays past the save's exact reading, by longest runs, held both ways: where two readings with
// the fewest moves store an element differently, a save that stores one of them is caught and
// the refusal passes; where they all store the same bytes, a save that stores other bytes, or
// refuses in any words but the whole ones of too many changes, is caught.
struct PastTheBound {
  const char* name;
  std::size_t size;
  // Called with the index in the stored array. The caught answers call the same function with the
  // old index of a moved element, so stored and expected values cannot drift apart.
  std::string (*storedAt)(std::size_t j);  // extended JSON of stored element j ("<FF>" a byte)
  std::function<void(EditedDocument&)> edit;
  std::vector<std::string> passing;  // answers that pass beside the save's own
  std::vector<std::string> caught;   // answers that are caught
};

std::string arrayOf(std::size_t size, const std::function<std::string(std::size_t)>& at) {
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about a literal added to
  // a temporary string.
  std::string text = "[";
  for (std::size_t k = 0; k < size; ++k) {
    if (k > 0) text += ',';
    text += at(k);
  }
  text += ']';
  return text;
}

// The "$set" of member "a" holding these elements.
std::string setOf(std::size_t size, const std::function<std::string(std::size_t)>& at) {
  // Without the "$set" itself, which updateOf puts around it.
  return R"({"a":)" + arrayOf(size, at) + "}";
}

std::string long64(int value) {
  // A bare number this small reads as an Int32, so an Int64 has to be spelled out.
  return R"({"$numberLong":")" + std::to_string(value) + R"("})";
}

// 131 numbers: Int32 100,000 + j, but Int32 0 at [10] and [128], an Int64 at [127], a Double at
// [129].
std::string numberWithZeros(std::size_t j) {
  // The two zeros cannot be told apart by value. One lies in the block of 64 that the case moves,
  // the other in the part that stays.
  if (j == 10 || j == 128) return "0";
  if (j == 127) return long64(1'000'001);
  if (j == 129) return "1000002.5";
  return std::to_string(100'000 + j);
}

// 65 zeros, an Int64, 63 distinct numbers, a Double.
std::string zerosThenDistinct(std::size_t j) {
  // Zeros fill exactly the block that the case moves, so no zero shows which stored one it was.
  if (j < 65) return "0";
  if (j == 65) return long64(1'000'001);
  if (j == 129) return "1000002.5";
  return std::to_string(100'000 + j);
}

// 131 distinct numbers, Int32 1,000,000 + j but for an Int64 at [98].
std::string distinctWithInt64(std::size_t j) {
  const auto value = static_cast<int>(1'000'000 + j);
  return j == 98 ? long64(value) : std::to_string(value);
}

// 131 numbers, Int32 100,000 + j, but for "a" and the byte ff at [100], "a" and fe at [110].
std::string numbersAndTwoLookAlikes(std::size_t j) {
  // Both strings show as "a" and U+FFFD, while the numbers around them are distinct and can be
  // followed one by one.
  if (j == 100) return R"("a<FF>")";
  if (j == 110) return R"("a<FE>")";
  return std::to_string(100'000 + j);
}

// A complete refusal is this text, then the elements concerned, then kWhatIsAlwaysRead. The cases
// below also pass it cut short, and that has to be caught.
constexpr const char* kTooManyChanges =
    R"(Cannot save: "a": too many changes in one array to tell which elements moved; save it in )"
    R"(smaller steps)";
constexpr const char* kWhatIsAlwaysRead =
    R"( could not be read, and up to 24 elements inserted, removed or changed in one step always )"
    R"(are)";

std::vector<PastTheBound> pastTheBound() {
  return {
      {"the first 64 moved to the end, 7, 8, 0 typed over an Int64, a zero and a Double",
       131,
       numberWithZeros,
       [](EditedDocument& edited) {
         // The three replacements use stored indexes, so they come before the move. Afterwards the
         // element at i was stored at (i + 64) % 131, which puts 7, 8 and 0 at [63], [64] and
         // [65]. The typed 0 looks like a stored zero that was kept, which opens a second reading.
         edited.replace({0, 127}, typed("7"));
         edited.replace({0, 128}, typed("8"));
         edited.replace({0, 129}, typed("0"));
         edited.moveToEnd({0}, 0, 64);
       },
       {},
       {setOf(131,
              [](std::size_t i) {
                const std::size_t j = (i + 64) % 131;
                if (j == 127) return long64(7);
                if (j == 128) return std::string(R"({"$numberDouble":"8.0"})");
                if (j == 129) return std::string("0");
                return numberWithZeros(j);
              })}},
      {"65 zeros moved to the end, 7 and 8 typed over an Int64 and a Double",
       130,
       zerosThenDistinct,
       [](EditedDocument& edited) {
         // Of the 65 elements left in front, two are typed over and 63 are unchanged, fewer than
         // the 65 zeros that moved. Keeping the zeros in place is thus the longer run, and a save
         // that types 7 and 8 by the user's own steps is caught.
         edited.replace({0, 65}, typed("7"));
         edited.replace({0, 129}, typed("8"));
         edited.moveToEnd({0}, 0, 65);
       },
       {},
       {setOf(130,
              [](std::size_t i) {
                const std::size_t j = (i + 65) % 130;
                if (j == 65) return long64(7);
                if (j == 129) return std::string(R"({"$numberDouble":"8.0"})");
                return zerosThenDistinct(j);
              })}},
      {"65 of 131 moved, 7 typed inside the block and 9 over an Int64 in the run",
       131,
       distinctWithInt64,
       [](EditedDocument& edited) {
         // After the move the element at i was stored at (i + 65) % 131: the 9 stands at [33] and
         // the 7 at [98], the very index where the Int64 used to be.
         edited.replace({0, 32}, typed("7"));
         edited.replace({0, 98}, typed("9"));
         edited.moveToEnd({0}, 0, 65);
       },
       {std::string(kTooManyChanges) + ": the elements from [0] to [130]" + kWhatIsAlwaysRead},
       {setOf(131,
              [](std::size_t i) {
                // Stores the 7 as an Int64 although it was typed over an Int32. The 9 is rightly
                // an Int64, so one type in 131 elements is what has to be noticed.
                const std::size_t j = (i + 65) % 131;
                if (j == 32) return long64(7);
                return j == 98 ? long64(9) : distinctWithInt64(j);
              }),
        R"(Cannot save: "a": element [98] could replace stored element [32] or [98], which would )"
        R"(store it as Int32 7 or as Int64 7; change elements in place in one save, and insert, )"
        R"(remove or move elements in another)",
        kTooManyChanges, std::string(kTooManyChanges) + ": the elements from [0] to [130]"}},
      {"65 of 131 moved, two strings that show alike left in the run",
       131,
       numbersAndTwoLookAlikes,
       [](EditedDocument& edited) { edited.moveToEnd({0}, 0, 65); },
       {std::string(kTooManyChanges) + ": element [3]" + kWhatIsAlwaysRead},
       {setOf(131,
              [](std::size_t i) {
                const std::size_t j = (i + 65) % 131;
                // Exchanges the two look-alikes: [35] should keep the ff stored at [100] and gets
                // the fe of [110], and [45] the reverse. The shown text is the same either way,
                // and the order of the kept run is what tells them apart.
                return numbersAndTwoLookAlikes(j == 100 ? 110 : (j == 110 ? 100 : j));
              }),
        R"(Cannot save: "a": element [35] could keep stored element [100] or [110], which show )"
        R"(alike but are stored differently; first change one of them in place and save, so that )"
        R"(they show differently)",
        kTooManyChanges}},
  };
}

DocumentUpdate answerOf(const std::string& answer) {
  // Tells the two kinds of answer apart by this prefix, which no JSON object begins with.
  if (answer.starts_with("Cannot save: "))
    return {DocumentUpdate::Outcome::kInvalid, {}, answer, {}};
  return updateOf({answer.c_str()});
}

// Here the real save is run too and may store or refuse, as long as the oracle accepts it. The
// listed answers are then judged on the same edited document; where `passing` is empty, the real
// save's answer is the one check against an oracle that is too strict.
TEST(SaveOracleTest, PastTheSearchBoundHoldsASaveToEveryReadingWithTheFewestMoves) {
  for (const PastTheBound& c : pastTheBound()) {
    SaveOracle oracle(testing::documentOf(R"({"a":)" + arrayOf(c.size, c.storedAt) + "}"));
    ASSERT_TRUE(oracle.ready()) << c.name;
    c.edit(oracle.edited());
    const std::optional<std::string> realBroken = oracle.brokenBy(document_editor::setUpdateFor);
    EXPECT_FALSE(realBroken.has_value()) << c.name << ": " << realBroken.value_or("");
    const auto answering = [](const std::string& answer) -> Save {
      // Refers to the string in the case's own list, which lives longer than the save made here.
      return [&answer](std::string_view, const platform::BsonBytes&) { return answerOf(answer); };
    };
    for (const std::string& answer : c.passing) {
      const std::optional<std::string> broken = oracle.brokenBy(answering(answer));
      EXPECT_FALSE(broken.has_value()) << c.name << ": " << answer << ": " << broken.value_or("");
    }
    for (const std::string& answer : c.caught)
      EXPECT_TRUE(oracle.brokenBy(answering(answer)).has_value()) << c.name << ": " << answer;
  }
}

}  // namespace
}  // namespace zanfo::fuzzing
