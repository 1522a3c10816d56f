/*
 * Computes the document that an update or an upsert leaves, building new BSON and leaving the
 * input as it was. The first key of the update chooses between modifiers and a replacement.
 * Modifiers run field by field through withField, whose recursive rewrite copies the document with
 * one path changed, and each result is the input of the next step. A refusal is thrown as
 * UpdateError before a result is returned, so the caller gets no half-applied document.
 */
#include "document_update.h"

#include <cstring>
#include <string>
#include <vector>

#include "field_path.h"
#include "query_matcher.h"
#include "value_compare.h"

namespace zanfo::testsupport {
namespace {

std::vector<std::string> splitUpdatePath(const std::string& path) {
  std::vector<std::string> parts = splitPath(path);
  for (const std::string& part : parts) {
    // splitPath keeps empty parts, so "a..b" and ".a" are refused here rather than stored under an
    // empty name.
    if (part.empty()) throw UpdateError("empty field name in path '" + path + "'");
  }
  return parts;
}

// Appends to `out` the nested documents that hold `value` at parts[at..].
void appendNew(bson_t* out, const std::vector<std::string>& parts, std::size_t at,
               const bson_value_t& value) {
  // With parts {a, b, c}, at = 1 and the value 5, this appends b: {c: 5}. Missing levels become
  // documents even when their name is a number. Each child has to be ended before its parent is
  // appended to again.
  if (at + 1 == parts.size()) {
    bson_append_value(out, parts[at].c_str(), -1, &value);
    return;
  }
  bson_t child;
  bson_append_document_begin(out, parts[at].c_str(), -1, &child);
  appendNew(&child, parts, at + 1, value);
  bson_append_document_end(out, &child);
}

// Copies `source` into `out` with the field at parts[at..] set to `value`, or removed when
// `value` is null.
void rewrite(const bson_t* source, bson_t* out, const std::vector<std::string>& parts,
             std::size_t at, const bson_value_t* value) {
  bson_iter_t iter;
  bool found = false;
  if (bson_iter_init(&iter, source)) {
    while (bson_iter_next(&iter)) {
      const char* key = bson_iter_key(&iter);
      // Once the field is found, the rest is copied untouched, so just the first of two equal keys
      // is changed.
      if (found || parts[at] != key) {
        bson_append_iter(out, key, -1, &iter);
        continue;
      }
      found = true;
      const bool last = at + 1 == parts.size();
      if (last) {
        // Appending here, in the middle of the copy, keeps the field in its old position. For a
        // removal, appending nothing is what drops it.
        if (value != nullptr) bson_append_value(out, key, -1, value);
        continue;
      }
      const bool nested = BSON_ITER_HOLDS_DOCUMENT(&iter) || BSON_ITER_HOLDS_ARRAY(&iter);
      if (!nested) {
        // With {a: 5}, removing a.b has nothing to remove and keeps a, while setting a.b is
        // refused rather than overwriting the 5.
        if (value == nullptr) {
          bson_append_iter(out, key, -1, &iter);
          continue;
        }
        throw UpdateError("Cannot create field '" + parts[at + 1] + "' in element {" + key + "}");
      }
      std::uint32_t length = 0;
      const std::uint8_t* data = nullptr;
      if (BSON_ITER_HOLDS_DOCUMENT(&iter)) {
        bson_iter_document(&iter, &length, &data);
      } else {
        bson_iter_array(&iter, &length, &data);
      }
      bson_t inner;
      // A view of the bytes inside source, not a copy, so source has to stay unchanged and alive
      // during the recursion.
      bson_init_static(&inner, data, length);
      bson_t child;
      // The child is opened with the type it had, or an array on the path would come back as a
      // document.
      if (BSON_ITER_HOLDS_DOCUMENT(&iter)) {
        bson_append_document_begin(out, key, -1, &child);
        rewrite(&inner, &child, parts, at + 1, value);
        bson_append_document_end(out, &child);
      } else {
        bson_append_array_begin(out, key, -1, &child);
        rewrite(&inner, &child, parts, at + 1, value);
        bson_append_array_end(out, &child);
      }
    }
  }
  // A new field goes to the end of its level. Removing a missing one leaves a plain copy.
  if (!found && value != nullptr) appendNew(out, parts, at, *value);
}

BsonDoc withField(const bson_t* document, const std::string& path, const bson_value_t* value) {
  const std::vector<std::string> parts = splitUpdatePath(path);
  // Testing the first part alone refuses _id.x as well as _id, even when the new value equals the
  // old one.
  if (parts[0] == "_id")
    throw UpdateError(
        "Performing an update on the path '_id' would modify the immutable field '_id'");
  bson_t* out = bson_new();
  // The result takes hold of the buffer before rewrite fills it through out, since rewrite can
  // throw midway.
  BsonDoc result = BsonDoc::adopt(out);
  rewrite(document, out, parts, 0, value);
  return result;
}

// A missing field counts as zero, so the result is the increment itself, in its own type.
// Otherwise the result is a double if either side is one, else an int64 if either side is one,
// else an int32 where the sum fits. The caller destroys the returned value.
bson_value_t incremented(const bson_t* document, const std::string& path, const bson_iter_t& by) {
  if (!BSON_ITER_HOLDS_NUMBER(&by)) throw UpdateError("Cannot increment with non-numeric argument");
  bson_value_t result{};
  const std::vector<FoundValue> current = valuesAtPath(document, path);
  if (current.empty()) {
    // bson_iter_value answers a value that belongs to the iterator, so it is copied before it
    // leaves this function.
    bson_value_copy(bson_iter_value(const_cast<bson_iter_t*>(&by)), &result);
    return result;
  }
  const bson_iter_t& old = current.front().iter;
  if (!BSON_ITER_HOLDS_NUMBER(&old))
    throw UpdateError("Cannot apply $inc to a value of non-numeric type");
  if (BSON_ITER_HOLDS_DOUBLE(&old) || BSON_ITER_HOLDS_DOUBLE(&by)) {
    result.value_type = BSON_TYPE_DOUBLE;
    result.value.v_double = bson_iter_as_double(&old) + bson_iter_as_double(&by);
  } else if (BSON_ITER_HOLDS_INT64(&old) || BSON_ITER_HOLDS_INT64(&by)) {
    result.value_type = BSON_TYPE_INT64;
    result.value.v_int64 = bson_iter_as_int64(&old) + bson_iter_as_int64(&by);
  } else {
    // Adding in 64 bits avoids int32 overflow: 2 + 3 stays an int32, while 2147483647 + 1 gives
    // 2147483648, which does not survive the cast and is kept as an int64.
    const std::int64_t sum = std::int64_t{bson_iter_int32(&old)} + bson_iter_int32(&by);
    if (sum == static_cast<std::int32_t>(sum)) {
      result.value_type = BSON_TYPE_INT32;
      result.value.v_int32 = static_cast<std::int32_t>(sum);
    } else {
      result.value_type = BSON_TYPE_INT64;
      result.value.v_int64 = sum;
    }
  }
  return result;
}

// Modifiers and their fields apply in the order written, each seeing the result of those before
// it: {$set: {a: 1}, $inc: {a: 2}} leaves a at 3.
BsonDoc applyModifiers(const bson_t* document, const bson_t* update) {
  BsonDoc current(document);
  bson_iter_t modifier;
  bson_iter_init(&modifier, update);
  while (bson_iter_next(&modifier)) {
    const std::string name = bson_iter_key(&modifier);
    if (name != "$set" && name != "$unset" && name != "$inc") {
      throw UpdateError("Unknown modifier: " + name);
    }
    if (!BSON_ITER_HOLDS_DOCUMENT(&modifier)) {
      throw UpdateError("Modifiers operate on fields but we found another type instead");
    }
    bson_iter_t field;
    bson_iter_recurse(&modifier, &field);
    while (bson_iter_next(&field)) {
      const std::string path = bson_iter_key(&field);
      if (name == "$set") {
        // withField finishes a separate document before the assignment replaces current, so its
        // input stays intact while it is read.
        current = withField(current.get(), path, bson_iter_value(&field));
      } else if (name == "$unset") {
        current = withField(current.get(), path, nullptr);
      } else {
        bson_value_t sum = incremented(current.get(), path, field);
        current = withField(current.get(), path, &sum);
        bson_value_destroy(&sum);
      }
    }
  }
  return current;
}

BsonDoc replaceDocument(const bson_t* document, const bson_t* replacement) {
  bson_t* out = bson_new();
  BsonDoc result = BsonDoc::adopt(out);
  bson_iter_t oldId;
  const bool hadId = bson_iter_init_find(&oldId, document, "_id");
  // The old _id goes first, wherever the replacement has its own: {_id: 7, x: 0} replaced by {x:
  // 1} becomes {_id: 7, x: 1}.
  if (hadId) bson_append_iter(out, "_id", 3, &oldId);
  bson_iter_t iter;
  bson_iter_init(&iter, replacement);
  while (bson_iter_next(&iter)) {
    // The old _id is already written, so an equal one is skipped to avoid storing the key twice.
    // Without an old _id, the replacement's own is copied like any other field.
    if (std::strcmp(bson_iter_key(&iter), "_id") == 0 && hadId) {
      if (!valuesEqual(iter, oldId)) {
        throw UpdateError("the (immutable) field '_id' was found to have been altered");
      }
      continue;
    }
    bson_append_iter(out, bson_iter_key(&iter), -1, &iter);
  }
  return result;
}

// The first key alone decides. In {$set: {a: 1}, b: 2} the b is therefore taken for a modifier and
// refused by applyModifiers.
bool isModifierUpdate(const bson_t* update) {
  const std::string key = firstKey(update);
  return !key.empty() && key[0] == '$';
}

}  // namespace

BsonDoc applyUpdate(const bson_t* document, const bson_t* update) {
  return isModifierUpdate(update) ? applyModifiers(document, update)
                                  : replaceDocument(document, update);
}

BsonDoc upsertDocument(const bson_t* filter, const bson_t* update) {
  if (!isModifierUpdate(update)) return withId(update);
  bson_t* base = bson_new();
  BsonDoc seed = BsonDoc::adopt(base);
  bson_iter_t iter;
  bson_iter_init(&iter, filter);
  while (bson_iter_next(&iter)) {
    const char* key = bson_iter_key(&iter);
    // Just top-level plain names seed the document: the filter {a: 1, b: {$gt: 2}, "c.d": 3} gives
    // the seed {a: 1}, and {$inc: {a: 1}} then makes it {a: 2}.
    if (key[0] == '$' || std::strchr(key, '.') != nullptr) continue;
    bson_iter_t inner;
    if (BSON_ITER_HOLDS_DOCUMENT(&iter) && bson_iter_recurse(&iter, &inner) &&
        bson_iter_next(&inner) && bson_iter_key(&inner)[0] == '$') {
      continue;  // an operator condition says nothing about the value to insert
    }
    bson_append_iter(base, key, -1, &iter);
  }
  // An _id in the seed survives, since modifiers cannot touch it. withId generates one only if the
  // filter gave none.
  return withId(applyModifiers(seed.get(), update).get());
}

BsonDoc withId(const bson_t* document) {
  bson_iter_t iter;
  // An existing _id keeps its value and its position.
  if (bson_iter_init_find(&iter, document, "_id")) return BsonDoc(document);
  bson_t* out = bson_new();
  BsonDoc result = BsonDoc::adopt(out);
  bson_oid_t oid;
  bson_oid_init(&oid, nullptr);
  bson_append_oid(out, "_id", 3, &oid);
  // BSON is appended at the end, so putting _id first means starting a new document and adding the
  // old fields after it.
  bson_concat(out, document);
  return result;
}

bool sameBytes(const bson_t* left, const bson_t* right) {
  // Comparing lengths first keeps memcmp inside both buffers. Equal bytes are stricter than equal
  // values: an int32 1 and an int64 1 differ, and so do the same fields in another order.
  return left->len == right->len &&
         std::memcmp(bson_get_data(left), bson_get_data(right), left->len) == 0;
}

}  // namespace zanfo::testsupport
