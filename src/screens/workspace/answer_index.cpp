/*
 * Turns the text of a JSON array into spans of byte offsets with field counts, in one scan that
 * tracks nesting depth and skips strings whole. A second step shortens that list in place to a
 * count and byte bound, relying on the spans being in text order.
 */
#include "screens/workspace/answer_index.h"

#include <string>

#include "platform/json_scan.h"

namespace zanfo::workspace {
namespace {

using platform::isJsonBlank;

}  // namespace

std::vector<DocumentSpan> indexArrayElements(std::string_view text) {
  std::vector<DocumentSpan> spans;
  int depth = 0;  // 1 directly inside the answer's array
  bool inElement = false;
  bool isObject = false;
  bool isScalar = false;
  bool expectKey = false;
  DocumentSpan current;

  const auto finish = [&](std::size_t end) {
    current.end = static_cast<std::int64_t>(end);
    spans.push_back(current);
    inElement = false;
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A scalar has no closing mark, so the blank, comma or bracket behind it ends it; this runs
    // before the switch lowers the depth for ']'.
    if (depth == 1 && inElement && isScalar && (isJsonBlank(c) || c == ',' || c == ']')) finish(i);
    if (isJsonBlank(c)) continue;
    if (depth == 1 && !inElement && c != ',' && c != ']') {
      current = {static_cast<std::int64_t>(i), 0, 0};
      inElement = true;
      isObject = c == '{';
      isScalar = c != '{' && c != '[' && c != '"';
      expectKey = false;
    }
    switch (c) {
      case '"': {
        const std::size_t close = platform::jsonStringEnd(text, i);
        // Clearing expectKey keeps string values uncounted: {"_id":7,"a":"b"} gives shownFields 1.
        if (depth == 2 && isObject && expectKey) {
          if (text.substr(i + 1, close - i - 1) != "_id") ++current.shownFields;
          expectKey = false;
        }
        // Jumping to the closing quote keeps brackets and commas inside strings from changing the
        // state.
        i = close;
        if (depth == 1) finish(close + 1);
        break;
      }
      case '{':
        ++depth;
        if (depth == 2 && isObject) expectKey = true;
        break;
      case '[':
        ++depth;
        break;
      case '}':
      case ']':
        --depth;
        if (depth == 1 && inElement) finish(i + 1);
        break;
      case ',':
        if (depth == 2 && isObject) expectKey = true;
        break;
      default:
        break;
    }
  }
  if (inElement && isScalar) finish(text.size());
  return spans;
}

// Ends ascend, so the first misfit stops the loop: with ends 10 and 20 and keptBytes 20, only the
// first stays, as 20 + 1 exceeds 20.
bool keepWithinAnswerBound(std::vector<DocumentSpan>& documents, platform::AnswerBound bound) {
  std::size_t kept = 0;
  // With the array's closing bracket after the last one kept.
  while (kept < documents.size() && static_cast<std::int64_t>(kept) < bound.documents &&
         documents[kept].end + 1 <= bound.keptBytes) {
    ++kept;
  }
  const bool cut = kept < documents.size();
  documents.resize(kept);
  return cut;
}

}  // namespace zanfo::workspace
