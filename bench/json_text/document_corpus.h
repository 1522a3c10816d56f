#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zanfo::bench {

// Document texts as the JSON writer prints the documents of a find: nested objects and arrays,
// strings with escapes and non-ASCII characters, "$oid" and "$date" objects, numbers and
// literals. The same seed always gives the same corpus.
struct DocumentCorpus {
  std::vector<std::string> documents;  // one compact text per document
  std::string array;                   // all of them as one compact JSON array
};

DocumentCorpus makeDocumentCorpus(std::size_t targetBytes, unsigned seed = 1);

}  // namespace zanfo::bench
