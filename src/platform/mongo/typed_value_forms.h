#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zanfo::platform {

// Why an extended JSON object that names a BSON type ("$date", "$numberLong", ...) is not a value
// of that type, in words for a person: the object as written, what the type is, and the form its
// member takes. libbson's own messages name states of its reader ("Invalid read of double in
// state IN_BSON_TYPE"); this says what to write instead:
//   {"$numberLong":"1.5"} is not a 64-bit integer: "$numberLong" takes a whole number in a
//   string, such as "42", from -9223372036854775808 to 9223372036854775807
// A member that has no place beside the type's is named too.
std::string typedValueForm(const nlohmann::ordered_json& object);

}  // namespace zanfo::platform
