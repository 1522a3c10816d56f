/*
 * Turns a NULL-terminated C list of names into JSON array text, consuming the list.
 */
#include "platform/mongo/name_list.h"

#include <bson/bson.h>

#include "platform/mongo/json_text.h"

namespace zanfo::platform {

std::string takeNamesAsJsonArray(char** names) {
  std::string json = "[";
  // A null list gives "[]", as an empty one does.
  for (char** name = names; name != nullptr && *name != nullptr; ++name) {
    if (name != names) json.push_back(',');
    appendJsonString(json, *name);
  }
  json.push_back(']');
  bson_strfreev(names);
  return json;
}

}  // namespace zanfo::platform
