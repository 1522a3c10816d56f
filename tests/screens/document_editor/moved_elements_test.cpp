// Removing, inserting, swapping or moving an array's elements changes no element the user left as
// shown: each keeps its stored bytes wherever it moves, a changed element is merged with the one it
// replaced, and a new one is read as new. Checked against the BSON bytes that the wire-protocol
// test server holds afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "saved_document_fixture.h"
#include "services/status.h"

namespace zanfo::document_editor::testing {
namespace {

// Appends one value under `key`.
using ValueWriter = void (*)(bson_t*, const char* key);

// A stored element and the text the editor shows for it.
struct StoredElement {
  const char* shown;
  ValueWriter append;
};

// The regular expression /a/ with its options stored as "mi": libbson appends them sorted, so
// the document's bytes are mended afterwards (see withUnsortedOptions).
constexpr char kSortedOptions[] = {'a', '\0', 'i', 'm', '\0'};
constexpr char kUnsortedOptions[] = {'a', '\0', 'm', 'i', '\0'};

const std::vector<StoredElement>& mixedElements() {
  static const std::vector<StoredElement> elements = {
      {"5000000000", [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 5000000000); }},
      {"7", [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, 7); }},
      {"2.5", [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 2.5); }},
      {R"({"$numberDecimal": "9.99"})",
       [](bson_t* b, const char* k) { appendDecimal(b, k, "9.99"); }},
      {"10", [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, 10); }},
      // Not UTF-8: shown with U+FFFD, which no text can give back.
      {R"("ab\ufffdcd")",
       [](bson_t* b, const char* k) {
         bson_append_utf8(b, k, -1,
                          "ab\xff"
                          "cd",
                          5);
       }},
      {R"({"$regularExpression": {"pattern": "a", "options": "mi"}})",
       [](bson_t* b, const char* k) { bson_append_regex(b, k, -1, "a", "im"); }},
  };
  return elements;
}

std::string withUnsortedOptions(const bson_t* document) {
  std::string bytes(reinterpret_cast<const char*>(bson_get_data(document)), document->len);
  const std::string sorted(kSortedOptions, sizeof kSortedOptions);
  for (std::size_t at = bytes.find(sorted); at != std::string::npos; at = bytes.find(sorted, at)) {
    bytes.replace(at, sorted.size(), kUnsortedOptions, sizeof kUnsortedOptions);
  }
  return bytes;
}

// An element of the edited array: a stored one as shown, or a typed text and what it is stored as.
struct EditedElement {
  int stored = -1;
  const char* typed = nullptr;
  ValueWriter expected;
};

struct Move {
  const char* name;
  std::vector<EditedElement> elements;
};

EditedElement kept(int index) {
  return {index, nullptr, {}};
}

EditedElement typed(const char* text, ValueWriter expected) {
  return {-1, text, expected};
}

// Where the elements stand: the array itself, objects in it, or an array inside it.
struct Container {
  const char* name;
  std::string (*wrapText)(const std::string& elementText);
  void (*wrapValue)(bson_t* into, const char* key, ValueWriter element);
};

std::vector<Container> containers() {
  return {
      {"a plain array", [](const std::string& text) { return text; },
       [](bson_t* into, const char* key, ValueWriter element) { element(into, key); }},
      {"an array of objects", [](const std::string& text) { return R"({"price": )" + text + "}"; },
       [](bson_t* into, const char* key, ValueWriter element) {
         bson_t object;
         bson_append_document_begin(into, key, -1, &object);
         element(&object, "price");
         bson_append_document_end(into, &object);
       }},
  };
}

// `elements` appended under `key` in `container`; an array in an array when `nested`.
void appendArray(bson_t* into, const char* key, const Container& container,
                 const std::vector<StoredElement>& elements, bool nested) {
  bson_t outer;
  bson_t list;
  bson_append_array_begin(into, key, -1, &outer);
  bson_t* target = &outer;
  if (nested) {
    bson_append_array_begin(&outer, "0", -1, &list);
    target = &list;
  }
  for (std::size_t i = 0; i < elements.size(); ++i)
    container.wrapValue(target, std::to_string(i).c_str(), elements[i].append);
  if (nested) bson_append_array_end(&outer, &list);
  bson_append_array_end(into, &outer);
}

std::string arrayText(const Container& container, const std::vector<std::string>& elements,
                      bool nested) {
  std::string text = nested ? "[[" : "[";
  for (std::size_t i = 0; i < elements.size(); ++i)
    text += (i > 0 ? ", " : "") + container.wrapText(elements[i]);
  return text + (nested ? "]]" : "]");
}

class MovedElementsTest : public SavedDocumentTest {};

TEST_F(MovedElementsTest, ElementsLeftAsShownKeepTheirBytesWhereverTheyMove) {
  const Move moves[] = {
      {"the first removed", {kept(1), kept(2), kept(3), kept(4), kept(5), kept(6)}},
      {"the last removed", {kept(0), kept(1), kept(2), kept(3), kept(4), kept(5)}},
      {"one inserted at the front",
       {typed("1", [](bson_t* b, const char* k) { bson_append_int32(b, k, -1, 1); }), kept(0),
        kept(1), kept(2), kept(3), kept(4), kept(5), kept(6)}},
      {"two inserted in the middle",
       {kept(0), kept(1), kept(2),
        typed("6000000000",
              [](bson_t* b, const char* k) { bson_append_int64(b, k, -1, 6000000000); }),
        typed("0.5", [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 0.5); }), kept(3),
        kept(4), kept(5), kept(6)}},
      {"the second and the third swapped",
       {kept(0), kept(2), kept(1), kept(3), kept(4), kept(5), kept(6)}},
      {"the first moved to the end",
       {kept(1), kept(2), kept(3), kept(4), kept(5), kept(6), kept(0)}},
      {"reversed", {kept(6), kept(5), kept(4), kept(3), kept(2), kept(1), kept(0)}},
      // A changed element takes the type of the one it replaced, beside a removal.
      {"the first removed and the third changed",
       {kept(1), typed("3", [](bson_t* b, const char* k) { bson_append_double(b, k, -1, 3.0); }),
        kept(3), kept(4), kept(5), kept(6)}},
  };
  const std::vector<StoredElement>& mixed = mixedElements();

  bson_t* original = bson_new();
  bson_t* expected = bson_new();
  bson_append_int32(original, "_id", -1, 1);
  bson_append_int32(expected, "_id", -1, 1);
  std::string text = "{";
  std::vector<std::string> names;
  for (const Container& container : containers()) {
    for (const bool nested : {false, true}) {
      for (const Move& move : moves) {
        const std::string name =
            std::string(container.name) + (nested ? " nested, " : ", ") + move.name;
        names.push_back(name);
        appendArray(original, name.c_str(), container, mixed, nested);
        std::vector<StoredElement> after;
        std::vector<std::string> edited;
        for (const EditedElement& element : move.elements) {
          after.push_back(element.stored >= 0 ? mixed[element.stored]
                                              : StoredElement{element.typed, element.expected});
          edited.emplace_back(after.back().shown);
        }
        appendArray(expected, name.c_str(), container, after, nested);
        text += (names.size() > 1 ? ", \"" : "\"") + name +
                "\": " + arrayText(container, edited, nested);
      }
    }
  }
  text += "}";
  const std::string originalBytes = withUnsortedOptions(original);
  const std::string want = withUnsortedOptions(expected);
  bson_destroy(original);
  bson_destroy(expected);
  bson_t handMade;
  ASSERT_TRUE(bson_init_static(&handMade,
                               reinterpret_cast<const std::uint8_t*>(originalBytes.data()),
                               originalBytes.size()));
  open(&handMade);
  ASSERT_THAT(editorText(), ::testing::HasSubstr(R"("options": "mi")"));

  saveText(text);
  ASSERT_EQ(services::lastStatus().text, "Document saved");
  const std::string saved = stored();
  for (const std::string& name : names) {
    EXPECT_EQ(memberBytes(saved, name.c_str()), memberBytes(want, name.c_str()))
        << name << ": stored " << typeName(memberBytes(saved, name.c_str())) << ", want "
        << typeName(memberBytes(want, name.c_str()));
  }
}

// Whole numbers and doubles of the same value show apart (1 and 1.0): each element left keeps its
// own type, whichever of the repeated ones was removed.
TEST_F(MovedElementsTest, RepeatedValuesKeepTheirOwnTypesWhenOneIsRemoved) {
  // 1, 1.0, 1, 1.0 as Int32 and Double; "i" for an Int32, "d" for a Double.
  const auto appendOnes = [](bson_t* into, const char* key, std::string_view types) {
    bson_t list;
    bson_append_array_begin(into, key, -1, &list);
    for (std::size_t i = 0; i < types.size(); ++i) {
      const std::string index = std::to_string(i);
      if (types[i] == 'i') {
        bson_append_int32(&list, index.c_str(), -1, 1);
      } else {
        bson_append_double(&list, index.c_str(), -1, 1.0);
      }
    }
    bson_append_array_end(into, &list);
  };
  struct Case {
    const char* member;
    const char* edited;
    const char* after;
  };
  const Case cases[] = {
      {"first", "[1.0, 1, 1.0]", "did"},
      {"third", "[1, 1.0, 1.0]", "idd"},
      {"twoOfFour", "[1.0, 1]", "di"},
  };
  bson_t* document = bson_new();
  bson_t* expected = bson_new();
  bson_append_int32(document, "_id", -1, 1);
  std::string text = "{";
  for (const Case& c : cases) {
    appendOnes(document, c.member, "idid");
    appendOnes(expected, c.member, c.after);
    text += std::string(text.size() > 1 ? ", \"" : "\"") + c.member + "\": " + c.edited;
  }
  text += "}";
  open(document);
  bson_destroy(document);
  saveText(text);
  ASSERT_EQ(services::lastStatus().text, "Document saved");
  const std::string want(reinterpret_cast<const char*>(bson_get_data(expected)), expected->len);
  bson_destroy(expected);
  const std::string saved = stored();
  for (const Case& c : cases) {
    EXPECT_EQ(memberBytes(saved, c.member), memberBytes(want, c.member))
        << c.member << ": " << typeName(memberBytes(saved, c.member));
  }
}

}  // namespace
}  // namespace zanfo::document_editor::testing
