/*
 * Tests a document against a filter by collecting the values a dotted path reaches and asking
 * whether they meet the condition. valuesAtPath walks the path through descend and collect, which
 * call each other, and matchOperators judges what they found. $and, $or and $nor lead back into
 * matchesFilter for each clause. The collected iterators point into the document's bytes, so the
 * document has to outlive them. A bad condition throws FilterError when evaluation reaches it.
 */
#include "query_matcher.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "field_path.h"
#include "regex_condition.h"
#include "value_compare.h"

namespace zanfo::testsupport {
namespace {

using Candidates = std::vector<FoundValue>;

// The first key decides: {$gt: 5} holds operators, while {a: 1} and {} are plain values to compare
// as a whole.
bool isOperatorDocument(const bson_iter_t& condition) {
  if (!BSON_ITER_HOLDS_DOCUMENT(&condition)) return false;
  bson_iter_t inner;
  return bson_iter_recurse(&condition, &inner) && bson_iter_next(&inner) &&
         bson_iter_key(&inner)[0] == '$';
}

// Digits only, so "-1" and an empty part count as names.
bool isIndex(const std::string& part) {
  return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
}

void collect(const bson_iter_t& container, const std::vector<std::string>& parts, std::size_t at,
             Candidates& out);

// `value` is what parts[at] named; walk on to the rest of the path.
void descend(const bson_iter_t& value, const std::vector<std::string>& parts, std::size_t at,
             Candidates& out) {
  if (at + 1 == parts.size()) {
    // An array at the end of the path is kept whole; expand opens it later for the tests that look
    // at elements.
    out.push_back({value});
    return;
  }
  // BSON stores array elements under the keys "0", "1" and so on, so an index is looked up like a
  // field name: a.0.b reads the first element only.
  if (BSON_ITER_HOLDS_DOCUMENT(&value) ||
      (BSON_ITER_HOLDS_ARRAY(&value) && isIndex(parts[at + 1]))) {
    collect(value, parts, at + 1, out);
    return;
  }
  // A plain value with path left over reaches nothing, which later counts as a missing field.
  if (!BSON_ITER_HOLDS_ARRAY(&value)) return;
  // A name after an array reaches into each element that is a document.
  bson_iter_t element;
  // For a.b in {a: [{b: 1}, {b: 2}, 3]} this collects 1 and 2; the 3 is passed over. An array
  // directly inside the array is passed over too.
  if (!bson_iter_recurse(&value, &element)) return;
  while (bson_iter_next(&element)) {
    if (BSON_ITER_HOLDS_DOCUMENT(&element)) collect(element, parts, at + 1, out);
  }
}

void collect(const bson_iter_t& container, const std::vector<std::string>& parts, std::size_t at,
             Candidates& out) {
  bson_iter_t child;
  if (bson_iter_recurse(&container, &child) && bson_iter_find(&child, parts[at].c_str())) {
    descend(child, parts, at, out);
  }
}

// The values a condition is tested against: each value found, and the elements of each array.
Candidates expand(const Candidates& found) {
  // A found [1, 2] becomes three candidates: the array itself, so that a filter can equal it
  // whole, then 1 and 2. One level is opened, so the 1 in [[1]] is not a candidate.
  Candidates all;
  for (const FoundValue& value : found) {
    all.push_back(value);
    bson_iter_t element;
    if (BSON_ITER_HOLDS_ARRAY(&value.iter) && bson_iter_recurse(&value.iter, &element)) {
      while (bson_iter_next(&element))
        all.push_back({element});
    }
  }
  return all;
}

bool anyEquals(const Candidates& found, const bson_iter_t& wanted) {
  // Equality with null also matches a missing field.
  if (found.empty()) return BSON_ITER_HOLDS_NULL(&wanted);
  for (const FoundValue& value : expand(found)) {
    if (valuesEqual(value.iter, wanted)) return true;
  }
  return false;
}

bool anyMatches(const Candidates& found, const RegexCondition& regex) {
  for (const FoundValue& value : expand(found)) {
    if (regex.matches(value.iter)) return true;
  }
  return false;
}

// A value where a filter asks for one (a condition, in $in and $nin): a regular expression
// matches the strings it matches (and the same expression), anything else the values equal to it.
bool anyMatches(const Candidates& found, const bson_iter_t& wanted) {
  if (!BSON_ITER_HOLDS_REGEX(&wanted)) return anyEquals(found, wanted);
  return anyMatches(found, RegexCondition::of(wanted));
}

// Whether the operator document holds the operator `name`; `found` then rests on it.
bool findOperator(const bson_iter_t& operators, const char* name, bson_iter_t& found) {
  return bson_iter_recurse(&operators, &found) && bson_iter_find(&found, name);
}

// The expression of "$regex" (a string or a regular expression) in an operator document, with the
// options of "$options" beside it.
RegexCondition regexOperand(const bson_iter_t& regex, const bson_iter_t& operators) {
  bson_iter_t options;
  const bool hasOptions = findOperator(operators, "$options", options);
  if (hasOptions && !BSON_ITER_HOLDS_UTF8(&options)) {
    throw FilterError("$options has to be a string");
  }
  // The string is copied, as bson_iter_utf8 answers a pointer into the filter's bytes.
  const std::string extra = hasOptions ? bson_iter_utf8(&options, nullptr) : "";
  if (BSON_ITER_HOLDS_UTF8(&regex)) return RegexCondition(bson_iter_utf8(&regex, nullptr), extra);
  if (!BSON_ITER_HOLDS_REGEX(&regex)) throw FilterError("$regex has to be a string");
  const char* own = nullptr;
  const char* pattern = bson_iter_regex(&regex, &own);
  const std::string ownOptions = own != nullptr ? own : "";
  if (!extra.empty() && !ownOptions.empty()) {
    throw FilterError("options set in both $regex and $options");
  }
  // At most one of the two is set by now, so this takes whichever was given: the pattern ab with
  // its own i and ab with $options i end up the same.
  return RegexCondition(pattern, extra.empty() ? ownOptions : extra);
}

bool anyCompares(const Candidates& found, const bson_iter_t& bound,
                 const std::function<bool(int)>& accept) {
  for (const FoundValue& value : expand(found)) {
    // The bracket is checked before the order, so a value outside the bound's bracket meets
    // neither $gt nor $lte.
    if (sameBracket(value.iter, bound) && accept(compareValues(value.iter, bound))) return true;
  }
  return false;
}

bool anyIn(const Candidates& found, const bson_iter_t& list, std::string_view op) {
  if (!BSON_ITER_HOLDS_ARRAY(&list)) throw FilterError(std::string(op) + " needs an array");
  bson_iter_t item;
  if (!bson_iter_recurse(&list, &item)) return false;
  while (bson_iter_next(&item)) {
    // Each item is matched like a plain condition, so a null in the list also matches a missing
    // field and a regular expression matches by pattern. An empty list matches nothing, which
    // makes $nin true.
    if (anyMatches(found, item)) return true;
  }
  return false;
}

// Reads the operand of $exists, where 0, 0.0, false and null ask for a missing field and a string
// or a document asks for a present one.
bool truthy(const bson_iter_t& value) {
  switch (bson_iter_type(&value)) {
    case BSON_TYPE_NULL:
    case BSON_TYPE_UNDEFINED:
      return false;
    case BSON_TYPE_BOOL:
      return bson_iter_bool(&value);
    case BSON_TYPE_INT32:
    case BSON_TYPE_INT64:
    case BSON_TYPE_DOUBLE:
      return bson_iter_as_double(&value) != 0.0;
    default:
      return true;
  }
}

bool matchOperators(const Candidates& found, const bson_iter_t& operators);

// One operator of the document `operators`, whose operand `operand` is.
bool matchOperator(const Candidates& found, std::string_view op, const bson_iter_t& operand,
                   const bson_iter_t& operators) {
  if (op == "$eq") return anyEquals(found, operand);
  // The negation covers the whole search, not one value: [1, 2] fails {$ne: 1} because one element
  // equals it, and a missing field passes.
  if (op == "$ne") return !anyEquals(found, operand);
  if (op == "$gt") return anyCompares(found, operand, [](int c) { return c > 0; });
  if (op == "$gte") return anyCompares(found, operand, [](int c) { return c >= 0; });
  if (op == "$lt") return anyCompares(found, operand, [](int c) { return c < 0; });
  if (op == "$lte") return anyCompares(found, operand, [](int c) { return c <= 0; });
  if (op == "$in") return anyIn(found, operand, op);
  if (op == "$nin") return !anyIn(found, operand, op);
  // For a missing field, $exists: 0 compares true with false and matches, while $exists: 1
  // compares true with true and does not.
  if (op == "$exists") return found.empty() != truthy(operand);
  if (op == "$not") {
    if (BSON_ITER_HOLDS_REGEX(&operand)) return !anyMatches(found, operand);
    if (!isOperatorDocument(operand)) throw FilterError("$not needs a document of operators");
    // Negates the operators as a group, so {$not: {$gt: 5}} also matches a missing field, which no
    // comparison accepts.
    return !matchOperators(found, operand);
  }
  if (op == "$regex") return anyMatches(found, regexOperand(operand, operators));
  if (op == "$options") {
    // Read with its "$regex".
    bson_iter_t regex;
    if (!findOperator(operators, "$regex", regex)) throw FilterError("$options needs a $regex");
    // Adds no condition of its own, so the pair works in either order: the $regex entry does the
    // matching.
    return true;
  }
  // An operator this server does not evaluate is answered, never matched as nothing.
  throw FilterError("unsupported operator " + std::string(op) +
                    ": this server matches $eq, $ne, $gt, $gte, $lt, $lte, $in, $nin, $exists, "
                    "$not and $regex, and $and, $or and $nor at the top level, only");
}

bool matchOperators(const Candidates& found, const bson_iter_t& operators) {
  bson_iter_t op;
  if (!bson_iter_recurse(&operators, &op)) return false;
  while (bson_iter_next(&op)) {
    // Each operator searches the candidates anew, so different elements may satisfy different
    // ones: [0, 9] matches {$gt: 5, $lt: 3} through 9 and then 0.
    if (!matchOperator(found, bson_iter_key(&op), op, operators)) return false;
  }
  return true;
}

bool matchClauses(const bson_t* document, const bson_iter_t& clauses, std::string_view op) {
  if (!BSON_ITER_HOLDS_ARRAY(&clauses)) throw FilterError(std::string(op) + " needs an array");
  bson_iter_t clause;
  bson_iter_recurse(&clauses, &clause);
  bool any = false;
  bool all = true;
  bool empty = true;
  while (bson_iter_next(&clause)) {
    if (!BSON_ITER_HOLDS_DOCUMENT(&clause)) {
      throw FilterError(std::string(op) + " entries must be documents");
    }
    std::uint32_t length = 0;
    const std::uint8_t* data = nullptr;
    bson_iter_document(&clause, &length, &data);
    bson_t sub;
    // A view into the filter's bytes, which have to stay alive while the clause is evaluated.
    if (!bson_init_static(&sub, data, length)) throw FilterError("invalid filter document");
    // Every clause is evaluated, even once the answer is settled, so an entry of the wrong type
    // later in the list is still reported.
    const bool matched = matchesFilter(document, &sub);
    any = any || matched;
    all = all && matched;
    empty = false;
  }
  // Needs its own flag: with no clauses, all would still be true and $and would match.
  if (empty) throw FilterError(std::string(op) + " needs a non-empty array");
  if (op == "$and") return all;
  if (op == "$or") return any;
  return !any;  // $nor
}

}  // namespace

std::vector<FoundValue> valuesAtPath(const bson_t* document, const std::string& path) {
  Candidates found;
  const std::vector<std::string> parts = splitPath(path);
  bson_iter_t child;
  // splitPath answers at least one part, so parts[0] exists.
  if (bson_iter_init(&child, document) && bson_iter_find(&child, parts[0].c_str())) {
    descend(child, parts, 0, found);
  }
  return found;
}

bool matchesFilter(const bson_t* document, const bson_t* filter) {
  bson_iter_t condition;
  if (!bson_iter_init(&condition, filter)) throw FilterError("invalid filter document");
  // The entries are joined by "and" and stop at the first that fails, so those after it are not
  // examined. A filter without entries matches every document.
  while (bson_iter_next(&condition)) {
    const std::string key = bson_iter_key(&condition);
    if (key.starts_with("$")) {
      if (key != "$and" && key != "$or" && key != "$nor") {
        throw FilterError("unsupported top-level operator " + key +
                          ": this server matches $and, $or and $nor only");
      }
      if (!matchClauses(document, condition, key)) return false;
      continue;
    }
    const Candidates found = valuesAtPath(document, key);
    // {a: {$gt: 1}} is evaluated as operators, while {a: {b: 1}} is compared with the whole value
    // of a.
    const bool matched = isOperatorDocument(condition) ? matchOperators(found, condition)
                                                       : anyMatches(found, condition);
    if (!matched) return false;
  }
  return true;
}

}  // namespace zanfo::testsupport
