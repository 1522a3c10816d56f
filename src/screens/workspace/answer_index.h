#pragma once

#include <string_view>
#include <vector>

#include "platform/mongo/find_answer.h"

namespace zanfo::workspace {

// Where each document of a find's answer array stands in the answer text, found in one pass
// over the bytes without building the documents, so that a card can read its own document
// only when it is built. The application's own writer gives these with its answers; a text from
// elsewhere is indexed here.
using DocumentSpan = platform::DocumentSpan;

// The elements of a top-level array, in order. Precondition: `arrayText` is valid JSON whose
// value is an array (check it with the JSON reader first); leading and trailing blanks allowed.
std::vector<DocumentSpan> indexArrayElements(std::string_view arrayText);

// Keeps the elements of a text from elsewhere (indexArrayElements), which is all such an answer
// keeps, within the bound of a companion's answer: the first platform::kCompanionAnswerBound
// documents, each ending within its bound of bytes. Answers whether any were left out.
bool keepWithinAnswerBound(std::vector<DocumentSpan>& documents,
                           platform::AnswerBound bound = platform::kCompanionAnswerBound);

}  // namespace zanfo::workspace
