// An oracle for the pairing of array elements: changes made in place, however many and wherever
// the values repeat, store each changed element as the same change made alone would (which pairs
// it with the element it replaced beyond doubt), or the save is refused; never as another
// element's type. Random arrays from a seeded generator; the seed is printed on failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "screens/document_editor/document_update.h"

namespace zanfo::document_editor {
namespace in_place_changes {
namespace {

// One stored element: its BSON as {"v": value} and the text the editor shows for it.
struct Element {
  std::string bytes;
  std::string shown;
};

template <typename Append>
Element elementOf(const Append& append) {
  platform::BsonDocument one(bson_new());
  append(one.get());
  Element element{platform::bytesOf(*one.get()).bytes, {}};
  std::string json;
  platform::appendRelaxedJson(json, *one.get());
  element.shown = json.substr(5, json.size() - 6);  // {"v":<shown>}
  return element;
}

// Small values of the types a change keeps apart, so that values repeat and whole numbers stand
// at places of every numeric type.
Element randomElement(std::mt19937& random) {
  const auto n = static_cast<int>(random() % 6);
  switch (random() % 7) {
    case 0:
      return elementOf([&](bson_t* d) { bson_append_int32(d, "v", -1, n); });
    case 1:
      return elementOf([&](bson_t* d) { bson_append_int64(d, "v", -1, n); });
    case 2:
      return elementOf([&](bson_t* d) { bson_append_double(d, "v", -1, n + 0.5); });
    case 3:
      return elementOf([&](bson_t* d) { bson_append_double(d, "v", -1, n); });
    case 4:
      return elementOf([&](bson_t* d) { bson_append_utf8(d, "v", -1, n % 2 ? "a\xff" : "a", -1); });
    case 5:
      return elementOf([&](bson_t* d) {
        bson_t object;
        bson_append_document_begin(d, "v", -1, &object);
        bson_append_int32(&object, "k", -1, n);
        bson_append_double(&object, "x", -1, n + 0.25);
        bson_append_document_end(d, &object);
      });
    default:
      return elementOf([&](bson_t* d) {
        bson_t array;
        bson_append_array_begin(d, "v", -1, &array);
        bson_append_int64(&array, "0", -1, n);
        bson_append_double(&array, "1", -1, 2.0);
        bson_append_array_end(d, &array);
      });
  }
}

// A new text for an element: a whole number, or its object or array with one number typed anew.
std::string changedText(std::mt19937& random, const Element& element) {
  const std::string typed = std::to_string(6 + random() % 90);
  if (element.shown.starts_with("{\"k\"")) {
    return element.shown.substr(0, element.shown.find("\"x\":") + 4) + typed + "}";
  }
  if (element.shown.starts_with("["))
    return element.shown.substr(0, element.shown.find(',') + 1) + typed + "]";
  return typed;
}

platform::BsonBytes documentOf(const std::vector<Element>& elements) {
  platform::BsonDocument document(bson_new());
  bson_append_int32(document.get(), "_id", -1, 1);
  bson_t array;
  bson_append_array_begin(document.get(), "a", -1, &array);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    bson_t one;
    bson_iter_t value;
    bson_init_static(&one, reinterpret_cast<const std::uint8_t*>(elements[i].bytes.data()),
                     elements[i].bytes.size());
    bson_iter_init_find(&value, &one, "v");
    platform::appendExactly(array, std::to_string(i), value);
  }
  bson_append_array_end(document.get(), &array);
  return platform::bytesOf(*document.get());
}

std::string textOf(const std::vector<std::string>& elements) {
  std::string text = R"({"a":[)";
  for (std::size_t i = 0; i < elements.size(); ++i)
    text += (i > 0 ? "," : "") + elements[i];
  return text + "]}";
}

// The bytes of element `index` of the array that an update sets.
std::string setElement(const platform::BsonBytes& update, std::size_t index) {
  bson_t view;
  bson_iter_t iter;
  bson_iter_t set;
  if (!platform::viewBson(update, view) || !bson_iter_init_find(&iter, &view, "$set") ||
      !bson_iter_recurse(&iter, &set) || !bson_iter_find(&set, "a") ||
      !bson_iter_recurse(&set, &iter)) {
    return {};
  }
  for (std::size_t i = 0; bson_iter_next(&iter); ++i) {
    if (i == index) {
      platform::BsonDocument one(bson_new());
      platform::appendExactly(*one.get(), "v", iter);
      return platform::bytesOf(*one.get()).bytes;
    }
  }
  return {};
}

TEST(InPlaceChangesTest, EachChangeIsStoredAsItWouldBeAloneOrTheSaveIsRefused) {
  int saved = 0;
  constexpr unsigned kSeeds = 500;
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    std::mt19937 random(seed);
    // Now and then more changes than the search of differences reaches.
    const std::size_t count = 3 + random() % (seed % 50 == 0 ? 1500 : 40);
    std::vector<Element> stored;
    for (std::size_t i = 0; i < count; ++i)
      stored.push_back(randomElement(random));
    std::vector<std::string> shown;
    for (const Element& element : stored)
      shown.push_back(element.shown);
    std::vector<std::string> edited = shown;
    std::vector<std::size_t> changed;
    for (std::size_t k = 0; k < 1 + random() % (count / 3 + 1); ++k) {
      const std::size_t at = random() % count;
      edited[at] = changedText(random, stored[at]);
      changed.push_back(at);
    }
    const platform::BsonBytes opened = documentOf(stored);
    const DocumentUpdate update = setUpdateFor(textOf(edited), opened);
    if (!update.sends()) continue;
    ++saved;
    // A few of the changes, each against the same change made alone.
    for (std::size_t k = 0; k < changed.size() && k < 8; ++k) {
      const std::size_t at = changed[k];
      std::vector<std::string> alone = shown;
      alone[at] = edited[at];
      const DocumentUpdate single = setUpdateFor(textOf(alone), opened);
      ASSERT_TRUE(single.sends()) << single.error;
      EXPECT_EQ(setElement(update.update, at), setElement(single.update, at))
          << "seed " << seed << ", element " << at << " of " << textOf(edited).substr(0, 400);
    }
  }
  // Refusals are for what cannot be told apart, not for changes made in place.
  EXPECT_EQ(saved, kSeeds);
}

}  // namespace
}  // namespace in_place_changes
}  // namespace zanfo::document_editor
