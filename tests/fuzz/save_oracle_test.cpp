// The save_path fuzz target's oracle, run on edits whose right save it must let pass, against
// saves altered to make one fault each: every one must be caught.
#include "save_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/json_tree.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "screens/document_editor/document_update.h"

namespace zanfo::fuzzing {
namespace {

using document_editor::DocumentUpdate;
using platform::JsonNode;

platform::BsonBytes bsonOf(std::string_view json) {
  platform::JsonObjectParse read = platform::parseJsonObject(json);
  const auto* document = std::get_if<platform::BsonDocument>(&read);
  return document != nullptr ? platform::bytesOf(*document->get()) : platform::BsonBytes{};
}

// {"a": [{"$date": "2024-01-01T00:00:00Z"} stored as an embedded document, 1]}: JSON cannot
// write it.
platform::BsonBytes arrayWithALookAlike() {
  platform::BsonDocument document(bson_new());
  bson_t array;
  bson_t lookAlike;
  bson_append_array_begin(document.get(), "a", -1, &array);
  bson_append_document_begin(&array, "0", -1, &lookAlike);
  bson_append_utf8(&lookAlike, "$date", -1, "2024-01-01T00:00:00Z", -1);
  bson_append_document_end(&array, &lookAlike);
  bson_append_int32(&array, "1", -1, 1);
  bson_append_array_end(document.get(), &array);
  return platform::bytesOf(*document.get());
}

JsonNode typed(std::string_view text) {
  return *platform::readJsonTree(text).value;
}

// The update with each value that `replace` answers for replaced by what it appends; documents
// and arrays are rebuilt around them.
using Replace = bool (*)(bson_t& out, const char* key, const bson_iter_t& value);

void rebuild(bson_t& out, bson_iter_t& members, const Replace& replace) {
  while (bson_iter_next(&members)) {
    const char* key = bson_iter_key(&members);
    bson_iter_t inner;
    bson_t child;
    if (BSON_ITER_HOLDS_DOCUMENT(&members) && bson_iter_recurse(&members, &inner)) {
      bson_append_document_begin(&out, key, -1, &child);
      rebuild(child, inner, replace);
      bson_append_document_end(&out, &child);
    } else if (BSON_ITER_HOLDS_ARRAY(&members) && bson_iter_recurse(&members, &inner)) {
      bson_append_array_begin(&out, key, -1, &child);
      rebuild(child, inner, replace);
      bson_append_array_end(&out, &child);
    } else if (!replace(out, key, members)) {
      platform::appendExactly(out, key, members);
    }
  }
}

void rewrite(DocumentUpdate& update, const Replace& replace) {
  if (!update.sends()) return;
  bson_t sent;
  bson_iter_t members;
  ASSERT_TRUE(platform::viewBson(update.update, sent) && bson_iter_init(&members, &sent));
  platform::BsonDocument rewritten(bson_new());
  rebuild(*rewritten.get(), members, replace);
  update.update = platform::bytesOf(*rewritten.get());
}

void refuse(DocumentUpdate& update, std::string why) {
  update = {DocumentUpdate::Outcome::kInvalid, {}, "Cannot save: " + std::move(why), {}};
}

// The numbers with a fraction in a JSON value, as typed.
void fractions(const JsonNode& node, std::vector<std::string>& found) {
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
    if (!BSON_ITER_HOLDS_DOUBLE(&value) || bson_iter_double(&value) != 0.0) return false;
    return bson_append_double(&out, key, -1, 0.0);
  });
};

const Mutation kInt64BecomesDouble = [](DocumentUpdate& update, std::string_view,
                                        const platform::BsonBytes&) {
  rewrite(update, [](bson_t& out, const char* key, const bson_iter_t& value) {
    if (!BSON_ITER_HOLDS_INT64(&value)) return false;
    return bson_append_double(&out, key, -1, static_cast<double>(bson_iter_int64(&value)));
  });
};

const Mutation kWholeDoubleBecomesInt32 = [](DocumentUpdate& update, std::string_view,
                                             const platform::BsonBytes&) {
  rewrite(update, [](bson_t& out, const char* key, const bson_iter_t& value) {
    if (!BSON_ITER_HOLDS_DOUBLE(&value)) return false;
    const double number = bson_iter_double(&value);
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
    text.replace(at, 3, "\xFF");
    return bson_append_utf8(&out, key, -1, text.data(), static_cast<int>(text.size()));
  });
};

const Mutation kLookAlikeArraysRefused = [](DocumentUpdate& update, std::string_view,
                                            const platform::BsonBytes& opened) {
  bson_t view;
  std::string shown;
  if (update.sends() && platform::viewBson(opened, view) &&
      platform::appendRelaxedJson(shown, view) && shown.find("$date") != std::string::npos) {
    refuse(update,
           "\"a[0]\": it stands for an embedded document whose first member is named \"$date\", "
           "which JSON cannot tell from a typed value: it can only be kept as it is stored");
  }
};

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
    if (std::find(stored.begin(), stored.end(), number) != stored.end()) continue;
    refuse(update,
           "\"a\": " + number + " cannot be stored exactly: a double holds it as " + number);
    return;
  }
};

struct MutationCase {
  const char* name;
  platform::BsonBytes stored;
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
         edited.move({0}, 0, 1);
         edited.insert({0}, 0, typed("2"));
       },
       kLookAlikeArraysRefused},
      {"2.5 typed over an Int32", bsonOf(R"({"a":1})"),
       [](EditedDocument& edited) { edited.replace({0}, typed("2.5")); }, kFractionsRefused},
      {"0.1 typed into an object of an array, an element removed before it",
       bsonOf(R"({"a":[{"n":1},{"n":2,"m":"x"}]})"),
       [](EditedDocument& edited) {
         edited.replace({0, 1, 0}, typed("0.1"));
         edited.remove({0}, 0);
       },
       kFractionsRefused},
  };
}

TEST(SaveOracleTest, CatchesEveryDeliberatelyFaultySaveAndLetsTheRealOnePass) {
  for (MutationCase& c : mutationCases()) {
    SaveOracle oracle(c.stored);
    ASSERT_TRUE(oracle.ready()) << c.name;
    c.edit(oracle.edited());
    const Save real = document_editor::setUpdateFor;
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

}  // namespace
}  // namespace zanfo::fuzzing
