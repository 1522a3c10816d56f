#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zanfo::document_editor {

// The update that writes an edited document back, or why none is sent.
struct DocumentUpdate {
  enum class Outcome {
    kSend,       // `update` holds the update to send
    kUnchanged,  // the text holds every member as it was opened: there is nothing to send
    kInvalid,    // `error` says why the text cannot be sent
  };
  Outcome outcome = Outcome::kInvalid;
  std::string update;  // {"$set":{...}}, compact
  std::string error;   // "Invalid JSON: " and a reason, or "Cannot save: " and a member's name

  bool sends() const { return outcome == Outcome::kSend; }
};

// Reads the editor's text as one JSON object, members in their order, and sets with "$set" each
// of its members whose value differs from the one in `opened` (the document as it was opened,
// without its "_id") or that `opened` lacks. A member the text no longer holds stays in the
// stored document. Members left as they were are not sent, so that saving keeps what somebody
// else changed in them meanwhile. A number the user edited first takes back the numeric type it
// was opened with where that type holds the new value (see number_types.h); values then compare
// by their compact JSON text, which the writer makes tell every BSON type apart.
//
// Refused, with "Invalid JSON: " and the reader's message (or "parse error" when it gives none),
// when the text does not parse or nests too deep; with "Invalid JSON: " and the kind of value
// when it parses to anything but an object, which "$set" cannot take; with "Cannot save: " and
// the member's name when a member to be set has a name that "$set" would read as a path into
// other members (a ".") or as an operator (a leading "$"). Integers that fit 64 bits keep their
// exact value; other numbers the value a 64-bit float holds. An `opened` text that does not read
// as an object counts as having no members.
DocumentUpdate setUpdateFor(std::string_view content, std::string_view opened);

}  // namespace zanfo::document_editor
