#include "platform/mongo/bson_well_formed.h"

#include <cstdint>
#include <vector>

namespace zanfo::platform {

bool isWellFormed(const bson_t& document) {
  // A stack of open documents rather than recursion, since nesting is bounded only by the size;
  // each holds where its walk stands, as a bson_iter_t's alignment cannot be kept in a vector.
  struct Open {
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    std::uint32_t offset = 0;  // of the element last visited, when `started`
    std::uint32_t keyLength = 0;
    bool started = false;
  };
  std::vector<Open> open{{bson_get_data(&document), document.len}};
  while (!open.empty()) {
    Open& walk = open.back();
    bson_iter_t iter;
    const bool placed = walk.started
                            ? bson_iter_init_from_data_at_offset(&iter, walk.data, walk.length,
                                                                 walk.offset, walk.keyLength)
                            : bson_iter_init_from_data(&iter, walk.data, walk.length);
    if (!placed) return false;
    if (!bson_iter_next(&iter)) {
      if (iter.err_off != 0) return false;
      open.pop_back();
      continue;
    }
    walk.started = true;
    walk.offset = bson_iter_offset(&iter);
    walk.keyLength = bson_iter_key_len(&iter);
    Open inner;
    if (BSON_ITER_HOLDS_DOCUMENT(&iter)) {
      bson_iter_document(&iter, &inner.length, &inner.data);
    } else if (BSON_ITER_HOLDS_ARRAY(&iter)) {
      bson_iter_array(&iter, &inner.length, &inner.data);
    } else if (BSON_ITER_HOLDS_CODEWSCOPE(&iter)) {
      std::uint32_t codeLength = 0;
      bson_iter_codewscope(&iter, &codeLength, &inner.length, &inner.data);
    } else {
      continue;
    }
    if (inner.data == nullptr) return false;
    open.push_back(inner);
  }
  return true;
}

}  // namespace zanfo::platform
