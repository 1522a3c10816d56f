#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zanfo::native_view {

// A strict reader over one JSON text, for the record lists the host sends. It reads exactly the
// JSON grammar (no trailing commas, no comments, strings of valid UTF-8 with their escapes
// decoded) and keeps no tree: the caller asks for the value it expects next. Every method answers
// false when the text does not hold what was asked for, and the caller then gives up on the whole
// text. Whitespace (space, tab, line feed, carriage return) is skipped before every token.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Consumes the character c (one of "[]{}:,") when it comes next.
  bool consume(char c);
  // True when nothing but whitespace is left.
  bool at_end();

  bool read_string(std::string& out);
  // Any JSON number that fits a 64-bit float.
  bool read_f64(double& out);
  // Integers without fraction or exponent, within the type's range.
  bool read_i32(std::int32_t& out);
  bool read_u64(std::uint64_t& out);
  // Steps over one value of any kind, checking it; nesting depth is bounded only by the text.
  bool skip_value();

 private:
  struct NumberText {
    std::string_view text;
    bool integral = false;
    bool negative = false;
  };

  void skip_whitespace();
  bool peek(char c);
  bool read_number(NumberText& out);
  bool read_literal();
  bool read_escape(std::string& out);
  bool read_utf8_sequence(std::string& out);
  bool read_hex4(std::uint32_t& out);
  bool skip_scalar();

  std::string_view text_;
  std::size_t at_ = 0;
  std::string scratch_;
};

}  // namespace zanfo::native_view
