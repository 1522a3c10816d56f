#include "screens/workspace/format_json.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "screens/workspace/byte_scan.h"

namespace zanfo::workspace {
namespace {

constexpr std::int64_t kIndentStep = 2;

// Appends into a buffer sized ahead of time; the string is cut to length once at the end, so
// the hot loop writes through a raw cursor instead of growing the string byte by byte.
class Output {
 public:
  explicit Output(std::size_t expected) { text_.resize(std::max<std::size_t>(expected, 64)); }

  void ensure(std::size_t extra) {
    if (used_ + extra <= text_.size()) return;
    text_.resize(std::max(text_.size() * 2, used_ + extra));
  }
  void put(char byte) { text_[used_++] = byte; }
  void put(const char* bytes, std::size_t count) {
    std::memcpy(text_.data() + used_, bytes, count);
    used_ += count;
  }
  void blanks(std::int64_t count) {
    if (count <= 0) return;
    std::memset(text_.data() + used_, ' ', static_cast<std::size_t>(count));
    used_ += static_cast<std::size_t>(count);
  }
  std::string finish() && {
    text_.resize(used_);
    return std::move(text_);
  }

 private:
  std::string text_;
  std::size_t used_ = 0;
};

std::size_t blankCount(std::int64_t indentation) {
  return indentation > 0 ? static_cast<std::size_t>(indentation) : 0;
}

}  // namespace

std::string formatJson(std::string_view text) {
  const char* const bytes = text.data();
  const std::size_t n = text.size();
  // Compact documents grow by about half once laid out; a larger result grows the buffer.
  Output out(n + n / 2);
  std::int64_t indentation = 0;
  std::size_t i = 0;

  while (i < n) {
    const char byte = bytes[i];
    switch (byte) {
      case '"': {
        // A whole string in one step: find its closing quote, stepping over escaped bytes.
        std::size_t j = detail::findEither(bytes, i + 1, n, '"', '\\');
        while (j < n && bytes[j] == '\\') {
          j = detail::findEither(bytes, j + 2, n, '"', '\\');  // the escaped byte never ends it
        }
        j = std::min(j + 1, n);  // past the closing quote; an unterminated string runs to the end
        out.ensure(j - i);
        out.put(bytes + i, j - i);
        i = j;
        continue;
      }
      case '{':
      case '[':
        indentation += kIndentStep;
        out.ensure(2 + blankCount(indentation));
        out.put(byte);
        out.put('\n');
        out.blanks(indentation);
        break;
      case '}':
      case ']':
        indentation -= kIndentStep;
        out.ensure(2 + blankCount(indentation));
        out.put('\n');
        out.blanks(indentation);
        out.put(byte);
        break;
      case ',':
        out.ensure(2 + blankCount(indentation));
        out.put(",\n", 2);
        out.blanks(indentation);
        break;
      case ':':
        out.ensure(2);
        out.put(": ", 2);
        break;
      case ' ':
      case '\t':
      case '\r':
      case '\n':
        break;
      default:
        out.ensure(1);
        out.put(byte);
        break;
    }
    ++i;
  }
  return std::move(out).finish();
}

}  // namespace zanfo::workspace
