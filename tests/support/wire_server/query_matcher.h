#pragma once

#include <bson/bson.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zanfo::testsupport {

// A filter this server cannot evaluate (unknown operator, wrong operand type). Answered to the
// client as a BadValue command error.
class FilterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// MongoDB query semantics for the subset served: equality on any BSON value (an array field also
// matches when one element equals), $eq $ne $gt $gte $lt $lte $in $nin $exists $not, regular
// expressions (a BSON regular expression where a value is asked for, in $in, $nin and $not, and
// $regex with $options; options i, m, s, x and u), and the top-level $and $or $nor. Dotted paths
// reach into nested documents and arrays. Any other operator is a FilterError that names it.
bool matchesFilter(const bson_t* document, const bson_t* filter);

// An iterator resting on one value. The wrapper carries bson_iter_t's over-alignment into
// containers, which a bare bson_iter_t template argument would lose.
struct FoundValue {
  bson_iter_t iter;
};

// Every value the dotted path reaches in the document (several when it crosses an array of
// documents); empty when the field is missing.
std::vector<FoundValue> valuesAtPath(const bson_t* document, const std::string& path);

}  // namespace zanfo::testsupport
