#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/mongo/bson_bytes.h"

namespace zanfo::document_editor {

// The update that writes an edited document back, or why none is sent.
struct DocumentUpdate {
  enum class Outcome {
    kSend,       // `update` holds the update to send
    kUnchanged,  // the text holds every member as it was opened: there is nothing to send
    kInvalid,    // `error` says why the text cannot be sent
  };
  Outcome outcome = Outcome::kInvalid;
  platform::BsonBytes update;  // {"$set": {...}}
  std::string error;  // "Invalid JSON: " and where and why, or "Cannot save: " and a member's name
  // Top-level members of the opened document that the text no longer holds, in stored order:
  // setting members never removes one, so these stay in the stored document.
  std::vector<std::string> removed;

  bool sends() const { return outcome == Outcome::kSend; }
};

// Reads the editor's text as one JSON object and sets, with "$set", each of its members whose
// value differs from the one in `opened` (the document's BSON as it was opened; its "_id" is
// not shown and not compared) or that `opened` lacks. Members left as they were are not sent, so
// that saving keeps what somebody else changed in them meanwhile, and what is sent of a changed
// member keeps every value the user did not change, byte for byte (see value_merge.h).
//
// Refused, with nothing sent:
// - "Invalid JSON: " and the line, column and what is wrong there (see platform::JsonSyntaxError)
//   when the text does not read, or the kind of value when it reads as anything but an object;
// - "Cannot save: the member "a" appears twice" when an object of the text names a member twice;
// - "Cannot save: " and a member's place ("m.a"), with why, when its name cannot be saved at all
//   (see memberNameRefusal);
// - "Cannot save: " and a changed member's name, with why, when "$set" would not write it at its
//   own name (a ".", which it reads as a path into other members; a leading "$", which it reads
//   as an operator; an empty name), or when a value cannot be stored as the text says;
// - "Cannot save: the document would be 16.1 MB ..." when the opened document with the changed
//   members set would outgrow what a server stores (see document_size.h).
// An `opened` that is no BSON document counts as having no members.
DocumentUpdate setUpdateFor(std::string_view content, const platform::BsonBytes& opened);

// "Removing a member is not saved: "a", "b"", for a save whose text dropped these members.
std::string removedMembersNote(const std::vector<std::string>& removed);

}  // namespace zanfo::document_editor
