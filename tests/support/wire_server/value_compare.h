#pragma once

#include <bson/bson.h>

namespace zanfo::testsupport {

// MongoDB's order of type brackets: values of different brackets never match a range operator,
// and sort by bracket first.
int typeBracket(bson_type_t type);

// Total order over BSON values: bracket first, then value. Numbers compare numerically across
// int32, int64, double and decimal128; strings bytewise; documents and arrays member by member.
int compareValues(const bson_iter_t& left, const bson_iter_t& right);

bool sameBracket(const bson_iter_t& left, const bson_iter_t& right);
bool valuesEqual(const bson_iter_t& left, const bson_iter_t& right);

}  // namespace zanfo::testsupport
