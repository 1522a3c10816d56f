/*
 * Walks a BSON document once, noting where its members begin, and later sets an iterator on one of
 * them by number or by name.
 */
#include "screens/document_editor/stored_members.h"

#include "screens/document_editor/shown_value.h"

namespace zanfo::document_editor {

StoredMembers::StoredMembers(const std::uint8_t* data, std::uint32_t length)
    : data_(data), length_(length) {
  bson_iter_t iter;
  if (data == nullptr || !bson_iter_init_from_data(&iter, data, length)) return;
  while (bson_iter_next(&iter)) {
    entries_.push_back({bson_iter_offset(&iter), bson_iter_key_len(&iter)});
  }
}

bool StoredMembers::at(std::size_t index, bson_iter_t& member) const {
  return index < entries_.size() && place(entries_[index], member);
}

StoredMembers::Found StoredMembers::find(const std::string& name, bson_iter_t& member) {
  // The name index is built by the first lookup by name, so callers that go by place alone do not
  // pay for it.
  if (byName_.empty() && !entries_.empty()) indexNames();
  const auto found = byName_.find(name);
  if (found == byName_.end()) return Found::kNone;
  if (repeated_.contains(name)) return Found::kRepeated;
  return place(entries_[found->second], member) ? Found::kOne : Found::kNone;
}

void StoredMembers::indexNames() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    bson_iter_t member;
    if (!place(entries_[i], member)) continue;
    std::string name = shownText({bson_iter_key(&member), bson_iter_key_len(&member)});
    // The first member of a name keeps the index; a later one marks the name as repeated. Two
    // names with different bytes also clash here if they are shown as the same text.
    if (!byName_.emplace(name, i).second) repeated_.insert(std::move(name));
  }
}

bool StoredMembers::place(const Entry& entry, bson_iter_t& iter) const {
  return bson_iter_init_from_data_at_offset(&iter, data_, length_, entry.offset, entry.keyLength);
}

}  // namespace zanfo::document_editor
