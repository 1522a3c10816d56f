#include "platform/mongo/json_array_builder.h"

#include "platform/mongo/bson_json_writer.h"

namespace zanfo::platform {

JsonArrayBuilder::JsonArrayBuilder() {
  startChunk();
  current_.push_back('[');
}

void JsonArrayBuilder::startChunk() {
  current_.clear();
  current_.reserve(kChunkBytes);
}

bool JsonArrayBuilder::append(const bson_t& document) {
  // A document that would likely overflow the chunk starts the next one; one larger than a
  // chunk simply makes its chunk grow.
  const std::size_t estimate = 2 * std::size_t{document.len} + 64;
  if (current_.size() > 1 && current_.size() + estimate > current_.capacity()) {
    full_.push_back(std::move(current_));
    startChunk();
  }
  if (!empty_) current_.push_back(',');
  empty_ = false;
  return appendRelaxedJson(current_, document);
}

std::string JsonArrayBuilder::take() {
  current_.push_back(']');
  std::size_t total = current_.size();
  for (const std::string& chunk : full_)
    total += chunk.size();
  std::string text;
  text.reserve(total);
  for (std::string& chunk : full_) {
    text += chunk;
    std::string().swap(chunk);
  }
  text += current_;
  full_.clear();
  std::string().swap(current_);
  empty_ = true;
  return text;
}

}  // namespace zanfo::platform
