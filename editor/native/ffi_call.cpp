/*
 * Turns a recorded native call into one line of text, so that calls can be read and compared as
 * strings. describeCall writes the method name and visits each argument in order with ArgWriter,
 * which picks the number, text or view form from the type the variant holds. All the helpers
 * append to the one output string.
 */
#include "editor/native/ffi_call.h"

#include <charconv>

namespace zanfo::editor::native {
namespace {

// Without a format or precision, to_chars writes the shortest text that reads back as the same
// double: 80.0 becomes 80 and 58.5 stays 58.5. It takes the scientific form when that is shorter,
// so 100000 comes out as 1e+05. The longest double needs 24 characters, so the 32 byte buffer
// cannot run out and the error code needs no check.
void appendNumber(std::string& out, double value) {
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, written.ptr);
}

// Works byte by byte. The bytes of a multi-byte UTF-8 character never equal one of the escaped
// ASCII characters, so such text passes through whole, as do tabs and other control bytes.
// Escaping line breaks keeps the description on one line.
void appendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out.push_back(c);
    }
  }
  out.push_back('"');
}

// One overload for each alternative of FfiArg. A new alternative needs its own overload here:
// without one std::visit fails to compile, or, for a type that converts to double, silently writes
// it as a number.
struct ArgWriter {
  std::string& out;
  void operator()(KoltEditorHandle handle) const {
    // Handles share the number form, so they print without a type mark; the double holds whole
    // numbers exactly up to 2^53.
    appendNumber(out, static_cast<double>(static_cast<std::uint64_t>(handle)));
  }
  void operator()(double number) const { appendNumber(out, number); }
  void operator()(const std::string& text) const { appendQuoted(out, text); }
  // The address is left out because it changes from run to run, which would make equal calls read
  // differently.
  void operator()(const QWidget* view) const { out += view == nullptr ? "null" : "view"; }
};

}  // namespace

// The separator goes before every argument but the first, so a call without arguments ends in an
// empty pair of parentheses.
std::string describeCall(const FfiCall& call) {
  std::string out = call.method;
  out.push_back('(');
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    if (i > 0) out += ", ";
    std::visit(ArgWriter{out}, call.args[i]);
  }
  out.push_back(')');
  return out;
}

}  // namespace zanfo::editor::native
