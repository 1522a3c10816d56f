/*
 * Reads JSON text strictly, one token at a time, through a single cursor that the methods share.
 * Each token reader skips leading whitespace, moves the cursor past what it accepts and answers
 * false when the text does not fit. The cursor is not put back after a failed read, and the output
 * may be partly written, so reading cannot simply resume there. Number readers first check the
 * JSON grammar and then convert, while skipping a value runs the same token readers and drops
 * their results.
 */
#include "native_view/src/editor_view/json_reader.h"

#include <charconv>
#include <limits>
#include <system_error>
#include <vector>

#include "base/utf8.h"

namespace zanfo::native_view {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

void JsonReader::skip_whitespace() {
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
    ++at_;
  }
}

// Moves the cursor past whitespace even when the answer is false, but never past the character
// itself.
bool JsonReader::peek(char c) {
  skip_whitespace();
  return at_ < text_.size() && text_[at_] == c;
}

bool JsonReader::consume(char c) {
  if (!peek(c)) return false;
  ++at_;
  return true;
}

bool JsonReader::at_end() {
  skip_whitespace();
  return at_ == text_.size();
}

bool JsonReader::read_hex4(std::uint32_t& out) {
  // The cursor never passes the end of the text, so this unsigned subtraction cannot wrap.
  if (text_.size() - at_ < 4) return false;
  out = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = text_[at_++];
    std::uint32_t digit = 0;
    if (is_digit(c)) {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    out = out * 16 + digit;
  }
  return true;
}

// Called behind a backslash. A "\u" escape of a high surrogate must be followed by one of a low
// surrogate; lone surrogates are refused, as they encode no character.
bool JsonReader::read_escape(std::string& out) {
  if (at_ >= text_.size()) return false;
  const char c = text_[at_++];
  switch (c) {
    case '"':
      out.push_back('"');
      return true;
    case '\\':
      out.push_back('\\');
      return true;
    case '/':
      out.push_back('/');
      return true;
    case 'b':
      out.push_back('\b');
      return true;
    case 'f':
      out.push_back('\f');
      return true;
    case 'n':
      out.push_back('\n');
      return true;
    case 'r':
      out.push_back('\r');
      return true;
    case 't':
      out.push_back('\t');
      return true;
    case 'u':
      break;
    default:
      return false;
  }
  std::uint32_t unit = 0;
  if (!read_hex4(unit)) return false;
  if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    std::uint32_t low = 0;
    // Near the end substr gives a shorter piece, which compares unequal and fails.
    if (text_.substr(at_, 2) != "\\u") return false;
    at_ += 2;
    if (!read_hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
    // Each half carries ten bits above 0x10000: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
    // 0x1F600.
    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  appendUtf8(out, unit);
  return true;
}

// One multi-byte UTF-8 character; a malformed sequence fails the text.
bool JsonReader::read_utf8_sequence(std::string& out) {
  const Utf8Character step = decodeUtf8At(text_, at_);
  if (step.isMalformed()) return false;
  out.append(text_.substr(at_, step.length));
  at_ += step.length;
  return true;
}

bool JsonReader::read_string(std::string& out) {
  out.clear();
  if (!consume('"')) return false;
  while (at_ < text_.size()) {
    // Unsigned, so that bytes from 0x80 up do not turn negative and pass for control characters
    // below.
    const auto c = static_cast<unsigned char>(text_[at_]);
    if (c == '"') {
      ++at_;
      return true;
    }
    // JSON wants control characters escaped, so a raw newline or tab within a string fails it.
    if (c < 0x20) return false;
    if (c == '\\') {
      ++at_;
      if (!read_escape(out)) return false;
    } else if (c >= 0x80) {
      if (!read_utf8_sequence(out)) return false;
    } else {
      out.push_back(static_cast<char>(c));
      ++at_;
    }
  }
  // The text ended before the closing quote.
  return false;
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool JsonReader::read_number(NumberText& out) {
  skip_whitespace();
  const std::size_t start = at_;
  const auto digits = [&] {
    const std::size_t from = at_;
    while (at_ < text_.size() && is_digit(text_[at_]))
      ++at_;
    return at_ > from;
  };
  out = {};
  if (at_ < text_.size() && text_[at_] == '-') {
    out.negative = true;
    ++at_;
  }
  if (at_ >= text_.size() || !is_digit(text_[at_])) return false;
  // A leading zero stands alone: "012" reads as 0 and leaves "12" at the cursor, where the
  // caller's next expected comma or bracket fails.
  if (text_[at_] == '0') {
    ++at_;
  } else {
    digits();
  }
  // Judged by spelling, not value: "1.0" and "1e2" are not integral, so the integer readers refuse
  // them.
  out.integral = true;
  if (at_ < text_.size() && text_[at_] == '.') {
    ++at_;
    if (!digits()) return false;
    out.integral = false;
  }
  if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
    ++at_;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
    if (!digits()) return false;
    out.integral = false;
  }
  out.text = text_.substr(start, at_ - start);
  return true;
}

bool JsonReader::read_f64(double& out) {
  NumberText number;
  if (!read_number(number)) return false;
  const char* end = number.text.data() + number.text.size();
  // from_chars alone would also take "inf", "nan" or leading zeros; read_number has already ruled
  // those out.
  const auto [stop, error] = std::from_chars(number.text.data(), end, out);
  // A number beyond a 64-bit float's range is refused rather than turned into an infinity.
  return error == std::errc{} && stop == end;
}

bool JsonReader::read_i32(std::int32_t& out) {
  NumberText number;
  if (!read_number(number) || !number.integral) return false;
  const char* end = number.text.data() + number.text.size();
  // A number outside 32 bits, such as 2147483648, comes back as an error and is refused.
  const auto [stop, error] = std::from_chars(number.text.data(), end, out);
  return error == std::errc{} && stop == end;
}

bool JsonReader::read_u64(std::uint64_t& out) {
  NumberText number;
  if (!read_number(number) || !number.integral) return false;
  // from_chars accepts no minus sign for an unsigned type, so negative numbers are settled here.
  // "-5" fails, though out is already 0 by then.
  if (number.negative) {
    // "-0" is zero, and zero is not negative.
    out = 0;
    return number.text == "-0";
  }
  const char* end = number.text.data() + number.text.size();
  const auto [stop, error] = std::from_chars(number.text.data(), end, out);
  return error == std::errc{} && stop == end;
}

bool JsonReader::read_literal() {
  skip_whitespace();
  for (const std::string_view literal : {"true", "false", "null"}) {
    // Only the prefix is compared: "trueish" passes as true and leaves "ish" for the next read to
    // reject.
    if (text_.substr(at_, literal.size()) == literal) {
      at_ += literal.size();
      return true;
    }
  }
  return false;
}

bool JsonReader::skip_scalar() {
  skip_whitespace();
  if (at_ >= text_.size()) return false;
  const char c = text_[at_];
  // The string is still decoded in full, so a bad escape or malformed UTF-8 fails even in a
  // skipped value.
  if (c == '"') return read_string(scratch_);
  if (c == '-' || is_digit(c)) {
    NumberText number;
    return read_number(number);
  }
  return read_literal();
}

// Iterative, with the open containers on a stack of their own, so that a deeply nested value
// cannot exhaust the call stack.
bool JsonReader::skip_value() {
  // Holds the closing character each open container waits for. For {"a":[1,2]} it grows to } and
  // ], the comma after 1 asks for another value, then ] and } pop in turn.
  std::vector<char> open;
  while (true) {
    // A value is expected here.
    if (consume('{')) {
      // An empty container is a finished value and is never pushed. Elsewhere a value must follow,
      // so "[1,]" fails when ] turns up in its place.
      if (!consume('}')) {
        if (!read_string(scratch_) || !consume(':')) return false;
        open.push_back('}');
        continue;
      }
    } else if (consume('[')) {
      if (!consume(']')) {
        open.push_back(']');
        continue;
      }
    } else if (!skip_scalar()) {
      return false;
    }
    // A value ended: close containers until one goes on with a further member or element.
    while (true) {
      // The outermost value is complete; whatever follows it stays unread for the caller.
      if (open.empty()) return true;
      if (consume(',')) {
        // In an object the next key and colon are read here, so the outer loop again starts at a
        // value.
        if (open.back() == '}' && (!read_string(scratch_) || !consume(':'))) return false;
        break;
      }
      // Neither a comma nor the matching closer, as in "[1}", fails the text.
      if (!consume(open.back())) return false;
      open.pop_back();
    }
  }
}

}  // namespace zanfo::native_view
