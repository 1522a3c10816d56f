#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/mongo/bson_bytes.h"

namespace zanfo::platform {

// Where one document of a find's answer array stands in the answer's text.
struct DocumentSpan {
  std::int64_t begin = 0;  // the element's first byte, within its piece
  std::int64_t end = 0;    // one past its last byte, within its piece
  // Top-level members other than one written exactly "_id", for the card's height before it
  // is built (a document that is not an object shows none).
  std::int64_t shownFields = 0;
  std::int64_t piece = 0;  // the piece of the answer's text that holds it
  // Where its BSON, as the server sent it, stands in the answer's BSON piece of the same number
  // (see FindAnswer::bsonPieces); empty for a text from elsewhere.
  std::int64_t bsonBegin = 0;
  std::int64_t bsonEnd = 0;
  bool operator==(const DocumentSpan&) const = default;
};

// A document of an answer that its writer could not show (corrupt, or nested too deep): it keeps
// its place among the documents, with an empty span, and says which one it is and why.
struct UnshownDocument {
  std::int64_t index = 0;  // among the answer's documents
  std::string reason;      // "Cannot show the document {"_id":7}: it is nested deeper than ..."
  bool operator==(const UnshownDocument&) const = default;
};

// One document as a result card holds it: the writer's compact JSON text, and the BSON the
// server sent, from which a save or a delete takes the exact identifier and every value the user
// did not change. A document from elsewhere (the web build's companion speaks JSON) comes
// without BSON.
struct FoundDocument {
  std::string json;
  BsonBytes bson;
};

// How much of a find's answer is read: a query that matches more (a collection of tens of
// millions of documents, a cursor that never ends) stops at whichever bound it reaches first, so
// that memory and the wait stay bounded.
struct AnswerBound {
  std::int64_t documents = 0;
  // The bytes the answer keeps: its JSON text, the documents' BSON beside it and the reasons of
  // those it could not show (the place of each document, a few dozen bytes, is held by the
  // documents' bound). The BSON alone can be several times the text (an array of small integers
  // takes two bytes of text and about ten of BSON for each).
  std::int64_t keptBytes = 0;
};
// An answer of documents whose text and BSON are about as long (most documents) keeps 256 MiB
// of text.
inline constexpr AnswerBound kAnswerBound{100'000, std::int64_t{512} << 20};

// A companion's answer (the web build) keeps only its text, but it comes as one reply that is
// read whole, as text and then as JSON values, before any of it is kept: so it holds as much
// text as an answer of the application's own find whose BSON is as long as its text, half the
// bytes of kAnswerBound.
inline constexpr AnswerBound kCompanionAnswerBound{kAnswerBound.documents,
                                                   kAnswerBound.keptBytes / 2};

// A find's answer: the JSON text of the array of documents (or of an {"error": ...} object) and,
// when the application's own writer wrote it, where each document stands in it. Such a text is
// well-formed by construction and is never read again to find its documents; a text from
// elsewhere comes without `documents` and must be read (and checked) first.
//
// The writer's text comes in pieces, each document whole within one, so that showing it never
// joins (and so never copies) the whole text; joined in order, the pieces are the text.
struct FindAnswer {
  std::vector<std::string> pieces;
  // The documents' BSON, one piece for each piece of text, when the application's writer made
  // the answer.
  std::vector<std::string> bsonPieces;
  std::optional<std::vector<DocumentSpan>> documents;
  // Documents that could not be written, in the order of their indexes.
  std::vector<UnshownDocument> unshown;
  // More documents matched than the answer holds: it stopped at its bound.
  bool cut = false;

  // A text from elsewhere: one piece, no documents.
  static FindAnswer ofText(std::string text) {
    FindAnswer answer;
    answer.pieces.push_back(std::move(text));
    return answer;
  }

  // The whole text, the pieces freed as they are joined.
  std::string joined() && {
    if (pieces.size() == 1) return std::move(pieces.front());
    std::size_t size = 0;
    for (const std::string& piece : pieces)
      size += piece.size();
    std::string text;
    text.reserve(size);
    for (std::string& piece : pieces) {
      text += piece;
      std::string().swap(piece);
    }
    return text;
  }
};

}  // namespace zanfo::platform
