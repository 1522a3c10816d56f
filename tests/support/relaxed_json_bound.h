#pragma once

#include <bson/bson.h>

#include <cstddef>
#include <cstdint>

#include "platform/mongo/bson_json_bound.h"

namespace zanfo::testsupport {

// The bound of a document's relaxed JSON text, from its members' sizes (0 where it does not read).
inline std::size_t relaxedJsonBoundOf(const bson_t& document) {
  bson_iter_t iter;
  if (!bson_iter_init(&iter, &document)) return 0;
  std::size_t bound = platform::kRelaxedJsonBraces;
  while (bson_iter_next(&iter)) {
    bound += platform::relaxedJsonMemberBound(bson_iter_key_len(&iter),
                                              static_cast<std::uint8_t>(bson_iter_type(&iter)),
                                              iter.next_off - iter.d1);
  }
  return bound;
}

}  // namespace zanfo::testsupport
