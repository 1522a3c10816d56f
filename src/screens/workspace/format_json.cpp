#include "screens/workspace/format_json.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/json_scan.h"

namespace zanfo::workspace {
namespace {

constexpr std::int64_t kIndentStep = 2;

// Appends into a buffer sized ahead of time; the string is cut to length once at the end, so
// the hot loop writes through a raw cursor instead of growing the string byte by byte. Every
// byte of the buffer is written (zeros first), so room that is never used still takes memory:
// when the first guess falls short, the buffer grows to what the part of the input laid out so
// far predicts for the whole, not to twice its size.
class Output {
 public:
  // `inputSize`: the length of the text being laid out.
  explicit Output(std::size_t inputSize) : inputSize_(inputSize) {
    // Compact documents grow by about half once laid out.
    text_.resize(std::max<std::size_t>(inputSize + inputSize / 2, 64));
  }

  // Room for `extra` more bytes, `consumed` bytes of the input being laid out so far.
  void ensure(std::size_t extra, std::size_t consumed) {
    if (used_ + extra <= text_.size()) return;
    const auto predicted =
        static_cast<std::size_t>(static_cast<double>(used_) * static_cast<double>(inputSize_) /
                                 static_cast<double>(std::max<std::size_t>(consumed, 1)));
    // A sixteenth over the prediction, and never less than an eighth more, so that a text that
    // grows unevenly is not copied many times. A new string of that size, since growing the old
    // one would at least double its block.
    const std::size_t size =
        std::max({predicted + predicted / 16, text_.size() + text_.size() / 8, used_ + extra});
    std::string grown;
    grown.reserve(size);
    grown.append(text_.data(), used_);
    grown.resize(size);
    text_ = std::move(grown);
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
  std::size_t inputSize_;
};

std::size_t blankCount(std::int64_t indentation) {
  return indentation > 0 ? static_cast<std::size_t>(indentation) : 0;
}

}  // namespace

std::string formatJson(std::string_view text) {
  const char* const bytes = text.data();
  const std::size_t n = text.size();
  Output out(n);
  std::int64_t indentation = 0;
  std::size_t i = 0;

  while (i < n) {
    const char byte = bytes[i];
    switch (byte) {
      case '"': {
        // A whole string in one step, past its closing quote; an unterminated one runs to the end.
        const std::size_t j = std::min(platform::jsonStringEnd(text, i) + 1, n);
        out.ensure(j - i, i);
        out.put(bytes + i, j - i);
        i = j;
        continue;
      }
      case '{':
      case '[':
        indentation += kIndentStep;
        out.ensure(2 + blankCount(indentation), i);
        out.put(byte);
        out.put('\n');
        out.blanks(indentation);
        break;
      case '}':
      case ']':
        indentation -= kIndentStep;
        out.ensure(2 + blankCount(indentation), i);
        out.put('\n');
        out.blanks(indentation);
        out.put(byte);
        break;
      case ',':
        out.ensure(2 + blankCount(indentation), i);
        out.put(",\n", 2);
        out.blanks(indentation);
        break;
      case ':':
        out.ensure(2, i);
        out.put(": ", 2);
        break;
      case ' ':
      case '\t':
      case '\r':
      case '\n':
        break;
      default:
        out.ensure(1, i);
        out.put(byte);
        break;
    }
    ++i;
  }
  return std::move(out).finish();
}

}  // namespace zanfo::workspace
