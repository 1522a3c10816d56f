/*
 * Computes how large a stored document would be after a "$set" without building it. sizeAfterSet
 * adds up element sizes read from iterator offsets, taking the new size where a name matches, and
 * oversizeRefusal holds that sum against the limit.
 */
#include "screens/document_editor/document_size.h"

#include <string_view>
#include <unordered_map>

#include "platform/size_text.h"

namespace zanfo::document_editor {
namespace {

// A document's length, its final zero and, per element, the type byte, the name and its zero.
constexpr std::int64_t kDocumentFrame = 5;

std::int64_t elementSize(const bson_iter_t& iter) {
  // Covers type byte, name, its zero and the value: an int32 member "a" takes 1 + 2 + 4 = 7 bytes.
  return static_cast<std::int64_t>(iter.next_off) - static_cast<std::int64_t>(iter.off);
}

std::string_view keyOf(const bson_iter_t& iter) {
  return {bson_iter_key(&iter), bson_iter_key_len(&iter)};
}

}  // namespace

std::int64_t sizeAfterSet(const bson_t& stored, const bson_t& set) {
  std::unordered_map<std::string_view, std::int64_t> setSizes;
  bson_iter_t iter;
  if (bson_iter_init(&iter, &set)) {
    while (bson_iter_next(&iter))
      setSizes.emplace(keyOf(iter), elementSize(iter));
  }
  std::int64_t size = kDocumentFrame;
  if (bson_iter_init(&iter, &stored)) {
    while (bson_iter_next(&iter)) {
      const auto replaced = setSizes.find(keyOf(iter));
      if (replaced == setSizes.end()) {
        size += elementSize(iter);
      } else {
        size += replaced->second;
        // Erased so that the last loop adds only members new to the document. Int32 members a and
        // b make 5 + 7 + 7 = 19; setting a to a double (11) and adding int32 c gives 5 + 11 + 7 +
        // 7 = 30.
        setSizes.erase(replaced);
      }
    }
  }
  for (const auto& [key, added] : setSizes)
    size += added;
  return size;
}

std::optional<std::string> oversizeRefusal(const bson_t& stored, const bson_t& set) {
  const std::int64_t size = sizeAfterSet(stored, set);
  if (size <= kMostDocumentBytes) return std::nullopt;
  return "the document would be " + platform::megabytesText(size) + " (" + std::to_string(size) +
         " bytes); a document holds at most " + platform::megabytesText(kMostDocumentBytes) + " (" +
         std::to_string(kMostDocumentBytes) + " bytes)";
}

}  // namespace zanfo::document_editor
