#pragma once

// Whether what a save sends for an edited value is what the typing rules let it store
// (save_typing.h): exact bytes where they say so, a refusal where they refuse, and for an array
// the reference cannot read, looser checks: an element left as shown keeps its bytes wherever it
// moves, a changed one is built against a stored element it may stand for.

#include <bson/bson.h>

#include <string>
#include <string_view>

#include "save_expectation.h"
#include "save_typing.h"

namespace zanfo::fuzzing {

class SentCheck {
 public:
  explicit SentCheck(TypingRules& typing) : typing_(typing) {}

  // Whether `sent` is what `expected` lets a save store, `name` naming the place in the failure.
  bool value(const Expectation& expected, const bson_iter_t& sent, const std::string& name);

  // The property the last check broke, and where.
  const std::string& failure() const { return failure_; }

 private:
  bool matches(const Expectation& expected, const bson_iter_t& sent);
  bool members(const Expectation& expected, bson_iter_t& sent);
  bool elements(const Expectation& expected, const bson_iter_t& sent);
  bool bounded(const Expectation& expected, const bson_iter_t& sent);
  bool fail(const char* property, const std::string& detail = {});

  TypingRules& typing_;
  std::string where_;
  std::string failure_;
};

// A value's type and bytes, as a save appends them.
std::string sentBytes(const bson_iter_t& sent);

// A document whose one member, "v", holds the value of these bytes (a type byte, the value's).
std::string valueDocument(std::string_view bytes);

}  // namespace zanfo::fuzzing
