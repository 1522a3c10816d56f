#pragma once

#include <bson/bson.h>

#include <nlohmann/json.hpp>

namespace zanfo::platform {

// The typed values that documents hold most, in the forms the application's writer writes them,
// built directly: {"$oid": 24 hexadecimal digits}, {"$numberLong": a decimal integer},
// {"$numberDecimal": text}, {"$date": "YYYY-MM-DDTHH:MM:SS[.mmm]Z"} and {"$date": {"$numberLong":
// ...}}. Each gives the value libbson's reader gives for the same text. Answers false, appending
// nothing, for any other object or form (the caller then asks libbson's reader).
bool appendCommonTypedValue(bson_t& out, const char* key, int keyLength,
                            const nlohmann::ordered_json& object);

}  // namespace zanfo::platform
