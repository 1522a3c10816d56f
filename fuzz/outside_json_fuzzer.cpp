// JSON texts that the user or a server hands in: filters and documents. Each is refused with a
// reason or read; nothing recursive touches one nested beyond the limit; a filter that the query
// bar reads is the very document the object reader makes of its text (the empty one for a blank
// text), an identifier filter selects one value, and an edited document is sent only as "$set"
// of members of one object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_check.h"
#include "platform/json_reading.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "screens/document_editor/document_update.h"
#include "screens/workspace/document_id.h"
#include "screens/workspace/query_runner.h"
#include "services/failure_text.h"

namespace {

using namespace zanfo;

using fuzzing::check;

std::string_view bytesOf(const bson_t& document) {
  return {reinterpret_cast<const char*>(bson_get_data(&document)), document.len};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const platform::JsonReading read = platform::readOutsideJson(text);
  check(read.value.has_value() == read.error.empty(), "a text is read or refused with a reason");
  if (read.value)
    read.value->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

  // The query bar's filter, read once: passed on only as blank text or one extended JSON object,
  // the same document whichever reader made it.
  const platform::JsonObjectParse filter = workspace::readFilter(text);
  if (const auto* read = std::get_if<platform::BsonDocument>(&filter)) {
    const bool blank = text.find_first_not_of(" \t\n\r") == std::string::npos;
    const platform::JsonObjectParse object = platform::parseJsonObject(text);
    const auto* reread = std::get_if<platform::BsonDocument>(&object);
    check(blank ? bson_empty(read->get())
                : reread != nullptr && bytesOf(*reread->get()) == bytesOf(*read->get()),
          "a filter that is read is blank or the one extended JSON object of its text");
  }
  services::isSelectiveFilter(text);

  // What the reader builds, the writer writes (up to the writer's depth, which is below the
  // reader's), and that text reads back as the very document.
  const platform::JsonObjectParse parsed = platform::parseJsonObject(text);
  if (const auto* document = std::get_if<platform::BsonDocument>(&parsed)) {
    std::string written;
    std::string failure;
    if (platform::appendRelaxedJson(written, *document->get(), &failure)) {
      const platform::JsonObjectParse again = platform::parseJsonObject(written);
      const auto* reread = std::get_if<platform::BsonDocument>(&again);
      check(reread != nullptr && bytesOf(*reread->get()) == bytesOf(*document->get()),
            "what is written reads back as the very document");
    } else {
      check(failure.starts_with("it is nested deeper than"),
            "a document read is written, unless it nests deeper than the writer goes");
    }
  }

  // A card's document.
  if (const workspace::IdFilter filter = workspace::idFilterOf(text)) {
    const platform::JsonReading parsed = platform::readOutsideJson(*filter.filter);
    check(parsed.value && parsed.value->is_object() && parsed.value->size() == 1,
          "an identifier filter names the identifier alone");
  }
  workspace::stripId(text);
  // An edited document, against this one as the server would have stored it.
  platform::BsonBytes opened;
  if (const auto* document = std::get_if<platform::BsonDocument>(&parsed)) {
    opened = platform::bytesOf(*document->get());
  }
  const document_editor::DocumentUpdate update = document_editor::setUpdateFor(text, opened);
  using Outcome = document_editor::DocumentUpdate::Outcome;
  check((update.outcome == Outcome::kInvalid) == !update.error.empty(),
        "only a refusal has a reason");
  if (update.sends()) {
    bson_t sent;
    bson_iter_t iter;
    bson_iter_t set;
    check(platform::viewBson(update.update, sent) && bson_iter_init_find(&iter, &sent, "$set") &&
              BSON_ITER_HOLDS_DOCUMENT(&iter) && bson_iter_recurse(&iter, &set),
          "an update sets the members of one object");
    bool any = false;
    while (bson_iter_next(&set)) {
      any = true;
      check(read.value && read.value->contains(bson_iter_key(&set)),
            "an update sets members that the text holds");
    }
    check(any, "an update sets something");
  } else if (update.outcome == Outcome::kInvalid) {
    check(update.error.starts_with("Invalid JSON: ") || update.error.starts_with("Cannot save: "),
          "a refusal says the JSON is invalid or which member cannot be saved");
  }
  return 0;
}
