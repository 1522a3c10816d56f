#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/mongo/bson_document.h"
#include "ui/widget.h"

namespace zanfo::workspace {

// Runs a query and fills the result list with its answer. Checks, in order, that a client is
// connected, that both names are given and that the filter is blank or an extended JSON object
// ("Invalid JSON: " and where and why otherwise, see readFilter); a query stopped by a check
// leaves one message alone in the list and changes nothing else. A query that passes becomes the
// current one (database, collection, filter as given), labels the result area
// "db.coll", sends the "query" usage event and shows "Querying..." until the answer is rendered.
void runQuery(const std::string& db, const std::string& coll, const std::string& filterText);

// The press action of "Run Query", made with the three query-bar fields: it reads their texts
// when pressed, takes "{}" for an empty filter, hides the status line (what the last action said
// is over) and runs the query.
ui::Action makeRunQueryPressedAction(ui::Widget databaseField, ui::Widget collectionField,
                                     ui::Widget filterField);

// A filter text read once into the document the find sends (the empty one for a blank text), or
// why it cannot be sent. The find would read anything else as the empty filter and list the whole
// collection: text that does not parse (the line, the column and what is wrong there, as
// platform::JsonSyntaxError says it; or a NUL character, or nesting too deep), a value that is no
// object, a number beyond a double's range, or JSON that is no extended JSON (a bad "$oid", see
// platform/mongo/typed_value_forms.h).
platform::JsonObjectParse readFilter(std::string_view filterText);

}  // namespace zanfo::workspace
