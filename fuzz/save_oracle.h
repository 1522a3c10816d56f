#pragma once

// The save_path oracle: a stored document, edited as a user edits the editor's text, and what a
// save of that text must and must not do. It keeps its own expectations (see save_numbers.h), so
// that a test can run the same checks against a save that is deliberately wrong.
//
// A save refuses with a reason only where the rules refuse (a number no type at its place holds,
// a change to an embedded document that looks like a typed value, a name an update cannot set,
// a name held twice, an array changed past what the pairing can tell apart, ...), and must refuse
// a text that names a member twice. Otherwise it sets, with "$set", only changed top-level
// members, at their stored names: each value left as shown keeps its bytes, an element left as
// shown keeps its bytes wherever it moved in its array, a typed value is stored as the rules say
// at the place it stands for (numbers by the numeric type there, strings with the bytes typed),
// and a changed object or array is built against a stored one it may stand for.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/mongo/bson_bytes.h"
#include "save_edited_tree.h"
#include "save_stored_tree.h"
#include "screens/document_editor/document_update.h"

namespace zanfo::fuzzing {

// A save: the update for an edited text against the document as it was opened.
using Save = std::function<document_editor::DocumentUpdate(std::string_view text,
                                                           const platform::BsonBytes& opened)>;

class SaveOracle {
 public:
  explicit SaveOracle(platform::BsonBytes stored);

  // False when the stored document does not show as JSON: there is nothing to edit.
  bool ready() const { return stored_.ready(); }
  const StoredDocument& stored() const { return stored_; }
  EditedDocument& edited() { return edited_; }
  const EditedDocument& edited() const { return edited_; }

  // The first property that `save` breaks for the edited text, or none.
  std::optional<std::string> brokenBy(const Save& save) const;

  // The same for the edited text with `typed`, which need not read as JSON, put in place of the
  // value at `path`: only that a text that does not read is refused with a reason.
  std::optional<std::string> brokenByText(const Path& path, std::string_view typed,
                                          const Save& save) const;

 private:
  std::optional<std::string> brokenUpdate(const document_editor::DocumentUpdate& update) const;

  StoredDocument stored_;
  EditedDocument edited_;
};

}  // namespace zanfo::fuzzing
