#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zanfo::workspace {

inline constexpr std::string_view kNoIdError = "Document has no _id";
inline constexpr std::string_view kInvalidJsonError = "Document is not valid JSON: ";
inline constexpr std::string_view kInexactIdError =
    "Document _id holds bytes that are not valid UTF-8, which its JSON text cannot carry";

// The filter that selects one document by its identifier, or why none can be built. A caller
// must not update or delete without a filter: "{}" or an unparsable filter would match some
// other document of the collection.
struct IdFilter {
  std::optional<std::string> filter;  // {"_id":<the document's own _id value>}, compact
  std::string error;                  // empty exactly when filter is present

  explicit operator bool() const { return filter.has_value(); }
};

// Parses the document (member order kept, see platform/json_reading.h) and writes
// {"_id": value} for its top-level "_id" member with the JSON writer, so an identifier of any
// type (object identifier, string with quotes or braces, number, date, embedded document)
// selects exactly this document. Nested "_id" members are never used. Fails with kNoIdError when
// the document is not an object or has no top-level "_id"; with kInexactIdError when the
// identifier's text holds "�", which the find's writer puts for bytes that are not valid
// UTF-8 (a filter from it would select another document whose identifier shows the same, or
// none); and with kInvalidJsonError followed by the reader's message when it does not parse.
IdFilter idFilterOf(std::string_view docText);

// The document without its top-level "_id" member: the other members' texts exactly as they
// stand, in their order, joined compactly, so that a member named twice shows twice and every
// value keeps its bytes. A text that does not read as a JSON object, or has no top-level "_id",
// is answered unchanged; idFilterOf tells why such a document cannot be written back.
std::string stripId(std::string_view docText);

}  // namespace zanfo::workspace
