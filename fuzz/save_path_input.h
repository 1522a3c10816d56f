#pragma once

// The save_path target's input:
//   [2 bytes: L][L bytes: the stored document's elements]
//   [1 byte: G] and G % 4 generated arrays, each [shape][count][variant] (save_generated.h,
//   generatedShapeOf)
//   then up to 16 edits, each [kind][a: 2 bytes][b: 2 bytes][c: 2 bytes][length][typed text]
//   (see editKindOf)
// The numbers pick an edit's places among those of the document as the earlier edits left it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/mongo/bson_bytes.h"
#include "save_edited_tree.h"

namespace zanfo::fuzzing {

enum class EditKind : std::uint8_t {
  kReplace,       // a value that is neither object nor array, by the text typed
  kRemove,        // an array's element
  kInsert,        // the text typed, into an array
  kSwap,          // two elements of an array
  kMove,          // an element of an array to another place
  kReplaceEvery,  // in every so many elements of an array, one value by the text ("#" its place,
                  // "@" the next)
  kRemoveEvery,   // every so many elements of an array
  kReverse,       // an array, or a stretch of it
  kCopyToMember,  // any value, as a new top-level member
  kMoveToMember,  // an array's element, out of it into a new top-level member
  kInsertCopy,    // any value, into an array
  kMoveStretch,   // a stretch of an array to its end
  kTypeOver,      // any value, an array or an object too, by the text typed
  kAddMember,     // a member holding the text typed, to an object
};

// The kind a byte picks: below 240 one of the first twelve (as kept seeds were made), from 240
// one of the later ones.
EditKind editKindOf(std::uint8_t byte);

struct SavePathInput {
  platform::BsonBytes stored;
  const std::uint8_t* edits = nullptr;
  std::size_t editsSize = 0;
};

// The stored document and where the edits begin; none when the input holds no document.
std::optional<SavePathInput> savePathInputOf(const std::uint8_t* data, std::size_t size);

// A replacement typed that does not read as JSON, which ends the edits.
struct UnreadText {
  Path path;
  std::string text;
};

// Applies the input's edits in turn.
std::optional<UnreadText> applyEdits(EditedDocument& edited, const std::uint8_t* data,
                                     std::size_t size);

}  // namespace zanfo::fuzzing
