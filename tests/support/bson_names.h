#pragma once

#include <bson/bson.h>

#include <set>
#include <string>

namespace zanfo::testsupport {

// Whether a document, or a document or array nested in it, names a member twice. The JSON reader
// keeps one member per name, so such a document cannot come back from its JSON text whole.
inline bool namesAMemberTwice(const bson_t& document) {
  struct Walk {
    static bool repeats(bson_iter_t& iter, bool isArray) {
      std::set<std::string> names;
      while (bson_iter_next(&iter)) {
        if (!isArray && !names.insert(bson_iter_key(&iter)).second) return true;
        bson_iter_t child;
        const bool nested = BSON_ITER_HOLDS_DOCUMENT(&iter) || BSON_ITER_HOLDS_ARRAY(&iter);
        if (nested && bson_iter_recurse(&iter, &child) &&
            repeats(child, BSON_ITER_HOLDS_ARRAY(&iter))) {
          return true;
        }
      }
      return false;
    }
  };
  bson_iter_t iter;
  return bson_iter_init(&iter, &document) && Walk::repeats(iter, false);
}

}  // namespace zanfo::testsupport
