#pragma once

#include <bson/bson.h>

#include <string>
#include <vector>

#include "platform/mongo/find_answer.h"

namespace zanfo::platform {

// Builds the JSON array of a whole query result, and where each document stands in it, as it
// writes them: nothing reads the text again to find them. Each document's BSON is kept beside
// its text, gathered in chunks that match the text's. The text is gathered in pieces of
// fixed size, each document whole within one, and handed over as they are: no doubling
// reallocations of one huge string, no copy to join them, and the memory of one answer.
class JsonArrayBuilder {
 public:
  JsonArrayBuilder();

  // Appends the document's text and its BSON. Answers false when the document cannot be
  // written, with the reason in `failure` (see appendRelaxedJson); the builder then stays as it
  // was.
  bool append(const bson_t& document, std::string* failure = nullptr);

  enum class Appended { kYes, kFull, kFailed };
  // As append, but a document that would make the array's text longer than `jsonBytes` is left
  // out (kFull), and the builder stays as it was.
  Appended appendWithin(const bson_t& document, std::int64_t jsonBytes,
                        std::string* failure = nullptr);

  // Counts a document that could not be written in its place, with why (see UnshownDocument).
  void appendUnshown(std::string reason);

  std::size_t documentCount() const { return documents_.size(); }

  // The array's text in pieces with every document's span; the builder is empty afterwards.
  FindAnswer take();

  static constexpr std::size_t kChunkBytes = 1 << 20;

 private:
  void startChunk();

  // Takes the document out again that the last append added.
  void dropLast();
  // The documents written into the text: all but those that could not be.
  std::size_t writtenCount() const { return documents_.size() - unshown_.size(); }

  std::vector<std::string> full_;
  std::size_t fullBytes_ = 0;  // of the chunks in full_
  std::string current_;
  // The documents' BSON, a chunk for each chunk of text.
  std::vector<std::string> fullBson_;
  std::string currentBson_;
  std::vector<DocumentSpan> documents_;
  std::vector<UnshownDocument> unshown_;
};

}  // namespace zanfo::platform
