// Server answers as BSON: the writer takes any bytes a server could send as a document's elements
// and either refuses them with a reason or writes JSON that the reader reads back (within the
// nesting limit), measured as long as it is written, with every document's span in the answer
// array exactly its own text.
#include <bson/bson.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bson_compare.h"
#include "bson_names.h"
#include "fuzz_check.h"
#include "platform/json_reading.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "platform/mongo/json_array_builder.h"
#include "relaxed_json_bound.h"

namespace {

using namespace zanfo;

using fuzzing::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  // The input as the elements of one document: its length in front, its terminating zero behind.
  std::vector<std::uint8_t> bytes(size + 5);
  const auto length = static_cast<std::uint32_t>(bytes.size());
  std::memcpy(bytes.data(), &length, 4);  // BSON lengths are little-endian, as this machine
  if (size > 0) std::memcpy(bytes.data() + 4, data, size);
  bytes.back() = 0;
  bson_t document;
  if (!bson_init_static(&document, bytes.data(), bytes.size())) return 0;

  std::string written;
  std::string failure;
  const std::optional<std::size_t> measured = platform::relaxedJsonLength(document);
  if (!platform::appendRelaxedJson(written, document, &failure)) {
    check(!failure.empty(), "a refused document says why");
    check(!measured, "a refused document is not measured");
    return 0;
  }
  check(measured == written.size(), "a document is measured as long as it is written");
  check(testsupport::relaxedJsonBoundOf(document) >= written.size(),
        "a document's bound holds what is written");
  const platform::JsonReading read = platform::readOutsideJson(written);
  check(read.value && read.value->is_object(), "what is written reads back as one object");

  // Read back by the application's reader, the text is the same document, value for value and
  // type for type, unless it had to replace bytes that are not UTF-8, names a member twice (the
  // JSON reader keeps the last), holds an embedded document that reads back as a typed value, a
  // regular expression option that the reader refuses or code or a DBPointer's collection with a
  // NUL, which the reader refuses rather than cut (values a save keeps as they are stored, never
  // reading them from this text).
  const bool memberNamedTwice = testsupport::namesAMemberTwice(document);
  const bool nulInCodeOrCollection = testsupport::holdsNulInCodeOrCollection(document);
  if (written.find("\\ufffd") == std::string::npos && !memberNamedTwice &&
      !testsupport::holdsTypedLookAlike(document) &&
      !testsupport::holdsUnknownRegexOption(document) && !nulInCodeOrCollection) {
    const platform::JsonObjectParse parsed = platform::parseJsonObject(written);
    const auto* reread = std::get_if<platform::BsonDocument>(&parsed);
    check(reread != nullptr && testsupport::sameValues(*reread->get(), document),
          "what is written reads back as the same document");
  }
  if (nulInCodeOrCollection && !memberNamedTwice) {
    check(std::holds_alternative<std::string>(platform::parseJsonObject(written)),
          "code or a collection with a NUL is refused, not cut");
  }

  // The same document twice in an answer array: each span is the document's own text.
  platform::JsonArrayBuilder builder;
  check(builder.append(document) && builder.append(document), "what is written once is again");
  const platform::FindAnswer answer = builder.take();
  check(answer.documents && answer.documents->size() == 2, "both documents are found");
  const std::string_view sent(reinterpret_cast<const char*>(bson_get_data(&document)),
                              document.len);
  for (const platform::DocumentSpan& span : *answer.documents) {
    check(answer.pieces.at(static_cast<std::size_t>(span.piece))
                  .compare(static_cast<std::size_t>(span.begin),
                           static_cast<std::size_t>(span.end - span.begin), written) == 0,
          "a span is its document's text");
    check(answer.bsonPieces.at(static_cast<std::size_t>(span.piece))
                  .compare(static_cast<std::size_t>(span.bsonBegin),
                           static_cast<std::size_t>(span.bsonEnd - span.bsonBegin), sent) == 0,
          "a span's BSON is the document as it was sent");
  }
  check(platform::readOutsideJson(platform::FindAnswer(answer).joined()).value.has_value(),
        "the answer reads back");

  // Bounded by what it keeps ("[", the texts, a comma, "]" and the BSON): both documents fit in
  // exactly that many bytes, and one byte less leaves the second out, the first as it was.
  const std::int64_t keptOfOne = 2 + static_cast<std::int64_t>(written.size() + document.len);
  const std::int64_t keptOfTwo = 2 * keptOfOne - 1;
  for (const std::int64_t bound : {keptOfTwo, keptOfTwo - 1}) {
    platform::JsonArrayBuilder bounded;
    check(bounded.appendWithin(document, bound) == platform::JsonArrayBuilder::Appended::kYes,
          "one document fits");
    const auto second = bounded.appendWithin(document, bound);
    check(second == (bound == keptOfTwo ? platform::JsonArrayBuilder::Appended::kYes
                                        : platform::JsonArrayBuilder::Appended::kFull),
          "the second fits exactly in what both keep");
    check(static_cast<std::int64_t>(bounded.keptBytes()) ==
              (bound == keptOfTwo ? keptOfTwo : keptOfOne),
          "the builder counts what it keeps");
    const platform::FindAnswer kept = bounded.take();
    check(kept.documents->size() == (bound == keptOfTwo ? 2u : 1u) &&
              platform::FindAnswer(kept).joined() ==
                  (bound == keptOfTwo ? "[" + written + "," + written + "]" : "[" + written + "]"),
          "a document left out leaves nothing behind");
  }
  return 0;
}
