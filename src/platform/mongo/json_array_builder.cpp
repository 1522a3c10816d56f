#include "platform/mongo/json_array_builder.h"

#include "platform/mongo/bson_json_writer.h"

namespace zanfo::platform {
namespace {

// Top-level members other than "_id", which a card shows as its rows.
std::int64_t shownFieldsOf(const bson_t& document) {
  bson_iter_t iter;
  std::int64_t count = 0;
  if (!bson_iter_init(&iter, &document)) return 0;
  while (bson_iter_next(&iter)) {
    if (std::string_view(bson_iter_key(&iter), bson_iter_key_len(&iter)) != "_id") ++count;
  }
  return count;
}

// Gives `text` room for `size` bytes and no more: reserve() would take twice the room it had
// when that is more.
void reserveExactly(std::string& text, std::size_t size) {
  if (size <= text.capacity()) return;
  std::string grown;
  grown.reserve(size);
  grown.append(text);
  text.swap(grown);
}

}  // namespace

JsonArrayBuilder::JsonArrayBuilder() {
  startChunk();
  current_.push_back('[');
}

void JsonArrayBuilder::startChunk() {
  current_.clear();
  current_.reserve(kChunkBytes);
  currentBson_.clear();
}

void JsonArrayBuilder::closeChunk() {
  // What a full chunk keeps is what the bound counts: room left by an estimate too large (text
  // much shorter than its BSON) or by a document that made the chunk grow is given back.
  if (current_.capacity() - current_.size() > current_.size() / 16) current_.shrink_to_fit();
  keptBefore_ += current_.size() + currentBson_.size();
  full_.push_back(std::move(current_));
  currentBson_.shrink_to_fit();
  fullBson_.push_back(std::move(currentBson_));
  startChunk();
}

std::optional<std::size_t> JsonArrayBuilder::measuredLength(const bson_t& document) {
  if (document.len < kMeasuredDocumentBytes) return std::nullopt;
  return relaxedJsonLength(document);
}

bool JsonArrayBuilder::append(const bson_t& document, std::string* failure) {
  return write(document, measuredLength(document), failure);
}

bool JsonArrayBuilder::write(const bson_t& document, std::optional<std::size_t> textLength,
                             std::string* failure) {
  // A document that would likely overflow the chunk starts the next one. A small document's
  // text is estimated, and one longer than its estimate makes its chunk grow. A large one's is
  // measured and given exactly its room: a string that grows by doubling holds up to three
  // times its text while it grows (up to six times the BSON for strings of escapes).
  // A measured text's room holds the comma before it and the closing bracket after it too.
  const std::size_t needed = textLength ? *textLength + 2 : 2 * std::size_t{document.len} + 64;
  if (current_.size() > 1 && current_.size() + needed > current_.capacity()) closeChunk();
  if (textLength && current_.size() + needed > current_.capacity()) {
    reserveExactly(current_, current_.size() + needed);
    reserveExactly(currentBson_, currentBson_.size() + document.len);
  }
  const std::size_t before = current_.size();
  if (writtenCount() > 0) current_.push_back(',');
  const auto begin = static_cast<std::int64_t>(current_.size());
  if (!appendRelaxedJson(current_, document, failure)) {
    current_.resize(before);
    return false;
  }
  const auto bsonBegin = static_cast<std::int64_t>(currentBson_.size());
  currentBson_.append(reinterpret_cast<const char*>(bson_get_data(&document)), document.len);
  documents_.push_back({begin, static_cast<std::int64_t>(current_.size()), shownFieldsOf(document),
                        static_cast<std::int64_t>(full_.size()), bsonBegin,
                        static_cast<std::int64_t>(currentBson_.size())});
  return true;
}

std::size_t JsonArrayBuilder::keptBytes() const {
  return keptBefore_ + current_.size() + 1 + currentBson_.size();
}

JsonArrayBuilder::Appended JsonArrayBuilder::appendWithin(const bson_t& document,
                                                          std::int64_t bound,
                                                          std::string* failure) {
  // A measured document that would pass the bound is left out before its text is written.
  const std::optional<std::size_t> textLength = measuredLength(document);
  if (textLength) {
    const std::size_t comma = writtenCount() > 0 ? 1 : 0;
    const std::size_t after = keptBytes() + comma + *textLength + document.len;
    if (static_cast<std::int64_t>(after) > bound) return Appended::kFull;
  }
  if (!write(document, textLength, failure)) return Appended::kFailed;
  if (static_cast<std::int64_t>(keptBytes()) <= bound) return Appended::kYes;
  dropLast();
  return Appended::kFull;
}

bool JsonArrayBuilder::appendUnshownWithin(std::string reason, std::int64_t bound) {
  if (static_cast<std::int64_t>(keptBytes() + reason.size()) > bound) return false;
  appendUnshown(std::move(reason));
  return true;
}

void JsonArrayBuilder::dropLast() {
  const DocumentSpan& last = documents_.back();
  current_.resize(static_cast<std::size_t>(last.begin) - (writtenCount() > 1 ? 1 : 0));
  currentBson_.resize(static_cast<std::size_t>(last.bsonBegin));
  documents_.pop_back();
}

void JsonArrayBuilder::appendUnshown(std::string reason) {
  keptBefore_ += reason.size();
  unshown_.push_back({static_cast<std::int64_t>(documents_.size()), std::move(reason)});
  const auto end = static_cast<std::int64_t>(current_.size());
  const auto bsonEnd = static_cast<std::int64_t>(currentBson_.size());
  documents_.push_back({end, end, 0, static_cast<std::int64_t>(full_.size()), bsonEnd, bsonEnd});
}

FindAnswer JsonArrayBuilder::take() {
  current_.push_back(']');
  // A short answer keeps no chunk's worth of room; a chunk that is about full is not copied.
  if (current_.capacity() - current_.size() > current_.size() / 16) current_.shrink_to_fit();
  currentBson_.shrink_to_fit();
  FindAnswer answer;
  answer.pieces = std::move(full_);
  answer.pieces.push_back(std::move(current_));
  answer.bsonPieces = std::move(fullBson_);
  answer.bsonPieces.push_back(std::move(currentBson_));
  answer.documents = std::move(documents_);
  answer.unshown = std::move(unshown_);
  full_.clear();
  keptBefore_ = 0;
  current_.clear();
  fullBson_.clear();
  currentBson_.clear();
  documents_.clear();
  unshown_.clear();
  return answer;
}

}  // namespace zanfo::platform
