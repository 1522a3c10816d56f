/*
 * Finds where array elements stand in JSON text, and turns such text into BSON bytes.
 */
#include "array_text_spans.h"

#include <variant>

#include "platform/mongo/bson_document.h"

namespace zanfo::bench {

// Splits at commas alone, so elements must hold none of their own: {"list":[0,15]} gives (9, 10)
// and (11, 13), ends exclusive. An empty array gives one empty span.
std::vector<std::pair<std::size_t, std::size_t>> elementSpans(const std::string& text) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  const std::size_t close = text.rfind(']');
  std::size_t start = text.find('[') + 1;
  for (std::size_t comma = text.find(',', start); comma < close; comma = text.find(',', start)) {
    spans.emplace_back(start, comma);
    start = comma + 1;
  }
  spans.emplace_back(start, close);
  return spans;
}

std::optional<platform::BsonBytes> bsonOfText(const std::string& text) {
  platform::JsonObjectParse read = platform::parseJsonObject(text);
  const auto* document = std::get_if<platform::BsonDocument>(&read);
  if (document == nullptr) return std::nullopt;
  return platform::bytesOf(*document->get());
}

}  // namespace zanfo::bench
