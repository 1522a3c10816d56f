#include "platform/mongo/first_member_rules.h"

#include <optional>
#include <string_view>

#include "platform/extended_json_types.h"

namespace zanfo::platform {
namespace {

// The name of the first member of the embedded document `value` stands on; nothing for any other
// value and for an empty document.
std::optional<std::string_view> firstMemberName(const bson_iter_t& value) {
  bson_iter_t first;
  if (!BSON_ITER_HOLDS_DOCUMENT(&value) || !bson_iter_recurse(&value, &first) ||
      !bson_iter_next(&first)) {
    return std::nullopt;
  }
  return std::string_view(bson_iter_key(&first), bson_iter_key_len(&first));
}

}  // namespace

bool readsAsTypedValue(const bson_iter_t& value) {
  const std::optional<std::string_view> name = firstMemberName(value);
  return name && isBsonTypeKey(*name);
}

bool readsAsOperator(const bson_iter_t& value) {
  const std::optional<std::string_view> name = firstMemberName(value);
  return name && isOperatorName(*name);
}

}  // namespace zanfo::platform
