#pragma once

#include <cstdint>
#include <string>

namespace zanfo::bench {

// One stored document as a find answers it, compact, of about `bytes`: an identifier, a few
// fields and an array of order lines, each a nested object of about 200 bytes. The same text for
// the same size.
std::string storedDocumentOfBytes(std::int64_t bytes);

// That document laid out as the document editor shows it (formatJson), of about `bytes`.
std::string prettyDocumentOfBytes(std::int64_t bytes);

}  // namespace zanfo::bench
