#pragma once

// The document as the editor shows it ("_id" aside), edited, with what each value is made of:
// left as it was shown, changed inside, or typed.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/json_tree.h"
#include "save_stored_tree.h"

namespace zanfo::fuzzing {

enum class Made {
  kKept,     // shown and left as it was, wherever it moved within its array
  kChanged,  // an object or array with an edit inside
  kTyped,    // typed by the user (also a copy of a value typed elsewhere)
};

// What one edited value is made of; its children stand beside the JSON node's members or
// elements.
struct Provenance {
  // The stored value it was shown from; for a typed value, the one it replaced, if any.
  const StoredNode* origin = nullptr;
  Made made = Made::kKept;
  std::vector<Provenance> children;
};

// Member or element places from the top.
using Path = std::vector<std::size_t>;

class EditedDocument {
 public:
  explicit EditedDocument(const StoredDocument& stored);

  const platform::JsonNode& json() const { return json_; }
  const Provenance& made() const { return made_; }
  // The editor's text for it: compact, its numbers as they were typed.
  std::string text() const;

  // The places an edit can take: values that are neither object nor array (or that JSON shows
  // as an object, {"$date": ...}), arrays, any value, objects that are no typed value.
  enum class Places { kScalars, kArrays, kValues, kObjects };
  // How many the value at `under` and those below it hold (the whole document by default).
  std::size_t count(Places kind, const Path& under = {}) const;
  // The one at `index` (below count()) among them, in the text's order.
  Path nth(Places kind, std::size_t index, const Path& under = {}) const;
  const platform::JsonNode& at(const Path& path) const;

  void replace(const Path& path, const platform::JsonNode& typed);
  void insert(const Path& array, std::size_t place, const platform::JsonNode& typed);
  void remove(const Path& array, std::size_t place);
  // Removes the elements at `first`, `first + step`, `first + 2 * step`, ...
  void removeEvery(const Path& array, std::size_t first, std::size_t step);
  void move(const Path& array, std::size_t from, std::size_t to);
  void swap(const Path& array, std::size_t a, std::size_t b);
  void reverse(const Path& array, std::size_t from, std::size_t end);
  // Moves the elements [from, end) behind the last one, in their order.
  void moveToEnd(const Path& array, std::size_t from, std::size_t end);
  // Appends a member of a new name that holds `typed`, at the top level or to the object at
  // `object`.
  void addMember(const platform::JsonNode& typed, const Path& object = {});

 private:
  // Walks the places of a kind from `node` at `path` in the text's order, counting them down
  // from `left`; true with `path` on the place where `left` runs out.
  bool walk(const platform::JsonNode& node, Path& path, Places kind, std::size_t& left) const;
  // The array or object at `path`, marked changed with everything around it.
  std::pair<platform::JsonNode*, Provenance*> changedValue(const Path& path);

  platform::JsonNode json_;
  Provenance made_;
  std::size_t added_ = 0;
};

// What a typed value is made of: typed, all through.
Provenance typedProvenance(const platform::JsonNode& typed, const StoredNode* replaced = nullptr);

}  // namespace zanfo::fuzzing
