/*
 * Takes one document through the editor and back: it is inserted into the test server, listed by
 * an empty query, opened from its first card, replaced as text, saved and read back as raw BSON.
 * Opening has to come before saving, since saving works on the open editor's widget. The free
 * functions turn single values into byte strings, so tests compare stored values with plain string
 * equality.
 */
#include "saved_document_fixture.h"

#include "platform/mongo/bson_document.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/workspace/query_runner.h"
#include "support/ui_input.h"

namespace zanfo::document_editor::testing {

std::string valueBytes(const bson_iter_t& iter) {
  platform::BsonDocument one(bson_new());
  // The fixed key drops the value's own name, so equal values held under "m0" and "0" give the
  // same bytes.
  platform::appendExactly(*one.get(), "v", iter);
  return platform::bytesOf(*one.get()).bytes;
}

std::string typeName(const std::string& valueBytes) {
  bson_t doc;
  bson_iter_t iter;
  bson_init_static(&doc, reinterpret_cast<const std::uint8_t*>(valueBytes.data()),
                   valueBytes.size());
  bson_iter_init_find(&iter, &doc, "v");
  char* json = bson_as_canonical_extended_json(&doc, nullptr);
  std::string text = "type 0x" + std::to_string(static_cast<int>(bson_iter_type(&iter))) + " " +
                     (json != nullptr ? json : "?");
  bson_free(json);
  return text;
}

bool findMember(const std::string& document, const char* key, bson_iter_t& iter) {
  bson_t doc;
  // The iterator points into the bytes of `document`, not at the local `doc`, so it outlives this
  // call but not the string.
  if (bson_init_static(&doc, reinterpret_cast<const std::uint8_t*>(document.data()),
                       document.size()) &&
      bson_iter_init_find(&iter, &doc, key)) {
    return true;
  }
  ADD_FAILURE() << "no member " << key;
  return false;
}

std::string memberBytes(const std::string& document, const char* key) {
  bson_iter_t iter;
  return findMember(document, key, iter) ? valueBytes(iter) : std::string();
}

void replaceOnce(std::string& text, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what);
  // A fatal assertion leaves just this helper; the calling test runs on with `text` unchanged.
  ASSERT_NE(at, std::string::npos) << what << " in " << text;
  text.replace(at, what.size(), with);
}

void appendDecimal(bson_t* into, const char* key, const char* text) {
  bson_decimal128_t value;
  ASSERT_TRUE(bson_decimal128_from_string(text, &value)) << text;
  bson_append_decimal128(into, key, -1, &value);
}

void SavedDocumentTest::open(const bson_t* document) {
  server_.insert("shop", "items", document);
  workspace::runQuery("shop", "items", "{}");
  settle();
  editCard(0);
  ASSERT_TRUE(isDocumentEditorOpen());
}

void SavedDocumentTest::saveText(const std::string& text) {
  editorWidget().setContent(text);
  test_support::pressButton(button("Save Changes"));
}

void SavedDocumentTest::openIn(const std::string& collection, const std::string& document) {
  bson_t view;
  ASSERT_TRUE(bson_init_static(&view, reinterpret_cast<const std::uint8_t*>(document.data()),
                               document.size()));
  server_.insert("shop", collection, &view);
  workspace::runQuery("shop", collection, "{}");
  settle();
  editCard(0);
}

std::string SavedDocumentTest::storedIn(const std::string& collection) const {
  const std::vector<std::string> documents = server_.documentsBson("shop", collection);
  // Unlike stored(), this reports no failure, so a caller has to check for the empty string.
  return documents.size() == 1 ? documents.front() : std::string();
}

std::string SavedDocumentTest::stored() {
  const std::vector<std::string> documents = server_.documentsBson("shop", "items");
  EXPECT_EQ(documents.size(), 1u);
  return documents.empty() ? std::string() : documents.front();
}

}  // namespace zanfo::document_editor::testing
