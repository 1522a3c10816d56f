#pragma once

#include <bson/bson.h>

#include <string>
#include <vector>

#include "platform/mongo/find_answer.h"

namespace zanfo::platform {

// Builds the JSON array of a whole query result, and where each document stands in it, as it
// writes them: nothing reads the text again to find them. The text is gathered in pieces of
// fixed size, each document whole within one, and handed over as they are: no doubling
// reallocations of one huge string, no copy to join them, and the memory of one answer.
class JsonArrayBuilder {
 public:
  JsonArrayBuilder();

  // Answers false when the document cannot be written, with the reason in `failure` (see
  // appendRelaxedJson); the builder is then unusable.
  bool append(const bson_t& document, std::string* failure = nullptr);

  enum class Appended { kYes, kFull, kFailed };
  // As append, but a document that would make the array's text longer than `jsonBytes` is left
  // out (kFull), and the builder stays as it was.
  Appended appendWithin(const bson_t& document, std::int64_t jsonBytes,
                        std::string* failure = nullptr);

  std::size_t documentCount() const { return documents_.size(); }

  // The array's text in pieces with every document's span; the builder is empty afterwards.
  FindAnswer take();

  static constexpr std::size_t kChunkBytes = 1 << 20;

 private:
  void startChunk();

  std::vector<std::string> full_;
  std::size_t fullBytes_ = 0;  // of the chunks in full_
  std::string current_;
  std::vector<DocumentSpan> documents_;
};

}  // namespace zanfo::platform
