#pragma once

#include <bson/bson.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/mongo/find_answer.h"

namespace zanfo::platform {

// Builds the JSON array of a whole query result, and where each document stands in it, as it
// writes them: nothing reads the text again to find them. Each document's BSON is kept beside
// its text, gathered in chunks that match the text's. The text is gathered in pieces of
// fixed size, each document whole within one (a large document's text in a piece of its own
// exact size), and handed over as they are: no doubling reallocations of one huge string, no
// copy to join them, and the memory of one answer.
class JsonArrayBuilder {
 public:
  JsonArrayBuilder();

  // Appends the document's text and its BSON. Answers false when the document cannot be
  // written, with the reason in `failure` (see appendRelaxedJson); the builder then stays as it
  // was.
  bool append(const bson_t& document, std::string* failure = nullptr);

  enum class Appended { kYes, kFull, kFailed };
  // As append, but a document that would make the answer keep more than `bound` bytes (see
  // keptBytes()) is left out (kFull), and the builder stays as it was.
  Appended appendWithin(const bson_t& document, std::int64_t bound, std::string* failure = nullptr);

  // Counts a document that could not be written in its place, with why (see UnshownDocument).
  void appendUnshown(std::string reason);
  // As appendUnshown, but answers false, and the builder stays as it was, when the reason would
  // make the answer keep more than `bound` bytes.
  bool appendUnshownWithin(std::string reason, std::int64_t bound);

  std::size_t documentCount() const { return documents_.size(); }

  // What the answer that take() hands over keeps: its text with the closing bracket, the
  // documents' BSON and the reasons of the unshown ones.
  std::size_t keptBytes() const;

  // The array's text in pieces with every document's span; the builder is empty afterwards.
  FindAnswer take();

  static constexpr std::size_t kChunkBytes = 1 << 20;
  // Documents of at least this much BSON have their text measured before it is written, and
  // given a room of its exact length.
  static constexpr std::size_t kMeasuredDocumentBytes = kChunkBytes / 4;

 private:
  void startChunk();
  // Hands the current chunk over to the full ones and starts the next.
  void closeChunk();
  // The exact length of a large document's text; nothing for a small one, or one that cannot be
  // written.
  static std::optional<std::size_t> measuredLength(const bson_t& document);
  // append, with the text's length when it was measured.
  bool write(const bson_t& document, std::optional<std::size_t> textLength, std::string* failure);

  // Takes the document out again that the last append added.
  void dropLast();
  // The documents written into the text: all but those that could not be.
  std::size_t writtenCount() const { return documents_.size() - unshown_.size(); }

  std::vector<std::string> full_;
  // The text and BSON of the full chunks, and the unshown documents' reasons.
  std::size_t keptBefore_ = 0;
  std::string current_;
  // The documents' BSON, a chunk for each chunk of text.
  std::vector<std::string> fullBson_;
  std::string currentBson_;
  std::vector<DocumentSpan> documents_;
  std::vector<UnshownDocument> unshown_;
};

}  // namespace zanfo::platform
