#pragma once

#include <bson/bson.h>
#include <gtest/gtest.h>

#include <string>

#include "document_editor_fixture.h"

namespace zanfo::document_editor::testing {

// The bytes of one value, as a one-member document: equal exactly when type and value are.
std::string valueBytes(const bson_iter_t& iter);

// A value's bytes (as valueBytes gives them) for a failure message: its type and libbson's
// canonical extended JSON.
std::string typeName(const std::string& valueBytes);

// Puts `iter` on the top-level member `key` of a document's bytes (which it reads while it is
// used), failing the test when there is none.
bool findMember(const std::string& document, const char* key, bson_iter_t& iter);

// The value of the top-level member `key` of a document's bytes, as valueBytes gives it.
std::string memberBytes(const std::string& document, const char* key);

// Replaces the first `what` of `text`, failing the test when there is none.
void replaceOnce(std::string& text, const std::string& what, const std::string& with);

// Appends a Decimal128 read by libbson from `text`.
void appendDecimal(bson_t* into, const char* key, const char* text);

// One document in "shop"."items" of the wire-protocol test server, shown, opened and saved.
class SavedDocumentTest : public DocumentEditorFixture {
 protected:
  // Inserts `document`, shows it and opens it in the editor.
  void open(const bson_t* document);
  // Puts `text` in the editor, as typing would, and presses "Save Changes".
  void saveText(const std::string& text);
  // The one document the collection holds, as the server stores it.
  std::string stored();
  // Stores `document` (its bytes) in "shop"'s collection of its own, shows it and opens it.
  void openIn(const std::string& collection, const std::string& document);
  // The one document that collection holds, or "" when it holds another number of them.
  std::string storedIn(const std::string& collection) const;
};

}  // namespace zanfo::document_editor::testing
