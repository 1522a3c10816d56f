#include "services/writes.h"

#include <variant>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "runtime/run_loop.h"
#include "services/failure_text.h"
#include "services/status.h"

namespace zanfo::services {

std::int64_t countOfWrite(const runtime::Pending<std::int64_t>& written, const char* failedPrefix) {
  runtime::waitInPlace(written);
  if (written.isRejected()) {
    setStatus(failedPrefix + messageOr(written.error(), "unknown error"), true);
    return 0;
  }
  return written.value();
}

CompanionText companionTextOf(const platform::BsonBytes& document) {
  bson_t view;
  if (!platform::viewBson(document, view)) return {std::nullopt, "not a BSON document"};
  std::string text;
  std::string failure;
  if (!platform::appendRelaxedJson(text, view, &failure)) {
    return {std::nullopt, "it cannot be written as JSON: " + failure};
  }
  // The text read back whole, not a rule on names such as readsAsTypedValue: only the bytes
  // themselves also catch strings that are not UTF-8, a NaN's sign and a name held twice.
  const platform::JsonObjectParse reread = platform::parseJsonObject(text);
  const auto* same = std::get_if<platform::BsonDocument>(&reread);
  if (same == nullptr || platform::bytesOf(*same->get()) != document) {
    return {std::nullopt, "its JSON text would name other values than it holds"};
  }
  return {std::move(text), {}};
}

bool isSelectiveFilter(const platform::BsonBytes& filter) {
  bson_t view;
  return platform::viewBson(filter, view) && !bson_empty(&view);
}

}  // namespace zanfo::services
