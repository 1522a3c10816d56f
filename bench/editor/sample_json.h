#pragma once

#include <cstdint>
#include <string>

namespace zanfo::bench {

// A pretty-printed JSON text of about the given size and line count, the same on every call.
std::string makeJsonText(std::int64_t bytes, std::int64_t lines);

// Documents as the editor shows them: nested, with ids, numbers, booleans and arrays, about 30
// tokens a line and about 265 bytes a document. The same text on every call for a given number
// of documents.
std::string denseJsonDocuments(std::int64_t documents);

// About the given number of megabytes in lines of 40 bytes on average, built once per size.
const std::string& jsonTextOfMegabytes(std::int64_t megabytes);

// 10 MB in 250,000 lines, built once.
const std::string& largeJsonText();

}  // namespace zanfo::bench
