/*
 * Appends order lines to a fixed head until the wanted size is reached, and sizes the laid-out
 * variant by measuring how much formatting grows a small sample.
 */
#include "stored_document.h"

#include "screens/workspace/format_json.h"

namespace zanfo::bench {

std::string storedDocumentOfBytes(std::int64_t bytes) {
  std::string text =
      R"({"_id":{"$oid":"65a1f0c2e4b0a1b2c3d4e5f6"},"customer":"Ada Lovelace","status":"open",)"
      R"("createdAt":{"$date":"2024-01-15T10:30:00Z"},"lines":[)";
  for (std::int64_t i = 0; static_cast<std::int64_t>(text.size()) < bytes; ++i) {
    if (i > 0) text += ',';
    text += R"({"sku":"SKU-)" + std::to_string(100000 + i) +
            R"(","name":"Oak desk, hand finished",)" + R"("qty":)" + std::to_string(i % 7 + 1) +
            R"(,"price":)" + std::to_string(i % 997) + R"(.5,"tags":["home","office"],"gift":)" +
            (i % 2 == 0 ? "true" : "false") + R"(,"size":{"w":120,"h":45,"d":60}})";
  }
  // Closing comes after the size check, so the text is never shorter than `bytes`, and zero gives
  // a whole document without lines.
  return text + "]}";
}

std::string prettyDocumentOfBytes(std::int64_t bytes) {
  // Laying out grows the text by a ratio that a sample of the same document gives.
  constexpr std::int64_t sampleBytes = 100'000;
  // If the sample lays out to 150,000 bytes, the ratio is 1.5 and 3,000,000 wanted bytes start
  // from 2,000,000 compact ones.
  const auto grown =
      static_cast<double>(workspace::formatJson(storedDocumentOfBytes(sampleBytes)).size()) /
      static_cast<double>(sampleBytes);
  return workspace::formatJson(
      storedDocumentOfBytes(static_cast<std::int64_t>(static_cast<double>(bytes) / grown)));
}

}  // namespace zanfo::bench
