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

}  // namespace

JsonArrayBuilder::JsonArrayBuilder() {
  startChunk();
  current_.push_back('[');
}

void JsonArrayBuilder::startChunk() {
  current_.clear();
  current_.reserve(kChunkBytes);
}

bool JsonArrayBuilder::append(const bson_t& document, std::string* failure) {
  // A document that would likely overflow the chunk starts the next one; one larger than a
  // chunk simply makes its chunk grow.
  const std::size_t estimate = 2 * std::size_t{document.len} + 64;
  if (current_.size() > 1 && current_.size() + estimate > current_.capacity()) {
    fullBytes_ += current_.size();
    full_.push_back(std::move(current_));
    startChunk();
  }
  if (!documents_.empty()) current_.push_back(',');
  const auto begin = static_cast<std::int64_t>(fullBytes_ + current_.size());
  if (!appendRelaxedJson(current_, document, failure)) return false;
  documents_.push_back(
      {begin, static_cast<std::int64_t>(fullBytes_ + current_.size()), shownFieldsOf(document)});
  return true;
}

FindAnswer JsonArrayBuilder::take() {
  current_.push_back(']');
  FindAnswer answer;
  answer.text.reserve(fullBytes_ + current_.size());
  for (std::string& chunk : full_) {
    answer.text += chunk;
    std::string().swap(chunk);
  }
  answer.text += current_;
  answer.documents = std::move(documents_);
  full_.clear();
  fullBytes_ = 0;
  std::string().swap(current_);
  documents_.clear();
  return answer;
}

}  // namespace zanfo::platform
