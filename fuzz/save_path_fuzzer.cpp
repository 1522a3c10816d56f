// Saving an edited document. Any stored document (its BSON elements from the input, and long
// generated arrays) is shown as the editor shows it, edited in the ways the input picks, several
// of them in turn (values replaced by any text, elements removed, inserted, swapped, moved,
// reversed, many at once, values copied or moved into new members), and the text is saved against
// the stored BSON. What the save answers is checked by the oracle (save_oracle.h); the filter of
// Save and Delete holds the stored "_id" as it is stored.
#include <bson/bson.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bson_compare.h"
#include "fuzz_check.h"
#include "platform/json_tree.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "save_oracle.h"
#include "save_path_input.h"
#include "screens/document_editor/document_update.h"
#include "screens/workspace/document_id.h"
#include "screens/workspace/document_identity.h"
#include "screens/workspace/format_json.h"

namespace {

using namespace zanfo;

using fuzzing::check;

std::string_view keyOf(const bson_iter_t& iter) {
  return {bson_iter_key(&iter), bson_iter_key_len(&iter)};
}

bool sameBytes(const bson_iter_t& a, const bson_iter_t& b) {
  return bson_iter_type(&a) == bson_iter_type(&b) && testsupport::detail::sameScalar(a, b);
}

// The filter that Save and Delete send selects the stored "_id" by its very bytes.
void checkIdFilter(const bson_t& stored, const platform::FoundDocument& found) {
  const workspace::ExactIdFilter filter = workspace::exactIdFilterOf(found);
  bson_iter_t id;
  const bool hasId = bson_iter_init_find(&id, &stored, "_id");
  check(filter.filter.has_value() == hasId && filter.error.empty() == hasId,
        "a document with an _id has a filter, one without says why it has none");
  if (!hasId) return;
  bson_t view;
  bson_iter_t member;
  check(platform::viewBson(*filter.filter, view) && bson_iter_init(&member, &view) &&
            bson_iter_next(&member) && keyOf(member) == "_id",
        "the filter is on _id");
  bson_iter_t value = member;
  bson_iter_t first;
  if (BSON_ITER_HOLDS_DOCUMENT(&id) && bson_iter_recurse(&id, &first) && bson_iter_next(&first) &&
      bson_iter_key(&first)[0] == '$') {
    bson_iter_t equal;
    check(BSON_ITER_HOLDS_DOCUMENT(&member) && bson_iter_recurse(&member, &equal) &&
              bson_iter_next(&equal) && keyOf(equal) == "$eq" && !bson_iter_next(&value),
          "an _id that reads as an operator is asked for with \"$eq\"");
    bson_iter_recurse(&member, &value);
    bson_iter_next(&value);
  }
  check(sameBytes(value, id), "the filter holds the stored _id's bytes");
  check(!bson_iter_next(&member), "the filter asks for nothing but the _id");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<fuzzing::SavePathInput> input = fuzzing::savePathInputOf(data, size);
  if (!input) return 0;
  bson_t stored;
  std::string json;
  if (!platform::viewBson(input->stored, stored) || !platform::appendRelaxedJson(json, stored)) {
    return 0;
  }
  checkIdFilter(stored, {json, input->stored});
  const platform::JsonTreeReading shown =
      platform::readJsonTree(workspace::formatJson(workspace::stripId(json)));
  check(shown.value && shown.value->isObject(), "the editor's text reads back as one object");

  fuzzing::SaveOracle oracle(input->stored);
  check(oracle.ready(), "the stored document reads as the editor shows it");
  const std::optional<fuzzing::UnreadText> unread =
      fuzzing::applyEdits(oracle.edited(), input->edits, input->editsSize);
  const fuzzing::Save save = document_editor::setUpdateFor;
  const std::optional<std::string> broken =
      unread ? oracle.brokenByText(unread->path, unread->text, save) : oracle.brokenBy(save);
  if (broken) {
    std::fprintf(stderr, "broken: %s\n", broken->c_str());
    std::abort();
  }
  return 0;
}
