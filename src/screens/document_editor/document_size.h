#pragma once

#include <bson/bson.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zanfo::document_editor {

// The most bytes a stored document may take: a server refuses an update whose result is larger.
inline constexpr std::int64_t kMostDocumentBytes = 16 * 1024 * 1024;

// The size in bytes of `stored` once "$set" has written the members of `set` into it: a member
// of the same name takes the stored one's place, the others are added after the stored ones.
std::int64_t sizeAfterSet(const bson_t& stored, const bson_t& set);

// Why the update cannot be saved because the document it makes would outgrow what a server
// stores, in words that follow "Cannot save: "; nothing when it fits.
std::optional<std::string> oversizeRefusal(const bson_t& stored, const bson_t& set);

}  // namespace zanfo::document_editor
