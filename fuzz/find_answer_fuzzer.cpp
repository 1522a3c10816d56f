// A find's answer from outside (the companion server's reply, in the web build) as the result
// list takes it: checked whole (nesting limit and NUL bytes included), then indexed without being
// built; every indexed document is one JSON value of its own, the index finds as many as the
// reader does, and the card helpers take each document's text whatever it holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/json_reading.h"
#include "screens/workspace/answer_index.h"
#include "screens/workspace/document_id.h"
#include "screens/workspace/format_json.h"
#include "screens/workspace/top_level_fields.h"

namespace {

using namespace zanfo;

using fuzzing::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!platform::isReadableJson(text)) return 0;
  const platform::JsonReading whole = platform::readOutsideJson(text);
  check(whole.value.has_value(), "what is readable is read");
  if (!whole.value->is_array()) return 0;

  const std::vector<workspace::DocumentSpan> spans = workspace::indexArrayElements(text);
  check(spans.size() == whole.value->size(), "the index finds every document");
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const workspace::DocumentSpan& span = spans[i];
    check(span.begin >= 0 && span.begin <= span.end && span.end <= static_cast<std::int64_t>(size),
          "a document lies within the answer");
    const std::string_view document = text.substr(static_cast<std::size_t>(span.begin),
                                                  static_cast<std::size_t>(span.end - span.begin));
    const platform::JsonReading read = platform::readOutsideJson(document);
    check(read.value.has_value() && *read.value == (*whole.value)[i],
          "each document's bytes are that document");

    // What a card does with its document's text (rewritten compactly first, as for a card).
    const std::string compact = read.value->dump(-1, ' ', false);
    workspace::documentIdLabel(compact);
    workspace::splitTopLevelFields(compact);
    workspace::formatJson(compact);
    if (const workspace::IdFilter filter = workspace::idFilterOf(compact)) {
      const platform::JsonReading parsed = platform::readOutsideJson(*filter.filter);
      check(parsed.value && parsed.value->is_object() && parsed.value->size() == 1,
            "an identifier filter names the identifier alone");
    }
    workspace::stripId(compact);
  }
  return 0;
}
