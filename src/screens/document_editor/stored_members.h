#pragma once

#include <bson/bson.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zanfo::document_editor {

// The members of a stored document or array, found by their place or by their name as the editor
// showed it. Reads the bytes it was given while it lives.
class StoredMembers {
 public:
  StoredMembers() = default;
  StoredMembers(const std::uint8_t* data, std::uint32_t length);

  std::size_t size() const { return entries_.size(); }

  // The member at `index`.
  bool at(std::size_t index, bson_iter_t& member) const;

  enum class Found { kNone, kOne, kRepeated };
  // The member of that name as the editor showed it.
  Found find(const std::string& name, bson_iter_t& member);

 private:
  struct Entry {
    std::uint32_t offset = 0;
    std::uint32_t keyLength = 0;
  };

  void indexNames();
  bool place(const Entry& entry, bson_iter_t& iter) const;

  const std::uint8_t* data_ = nullptr;
  std::uint32_t length_ = 0;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> byName_;
  std::unordered_set<std::string> repeated_;
};

}  // namespace zanfo::document_editor
