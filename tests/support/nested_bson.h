#pragma once

#include <bson/bson.h>

namespace zanfo::testsupport {

// Appends {"a":{"a":...{}}} with `levels` documents below `into`: deeper than libbson's JSON
// reader goes, for documents only a server could hold.
inline void appendNestedDocuments(bson_t* into, int levels) {
  if (levels == 0) return;
  bson_t child;
  bson_append_document_begin(into, "a", -1, &child);
  appendNestedDocuments(&child, levels - 1);
  bson_append_document_end(into, &child);
}

}  // namespace zanfo::testsupport
