#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zanfo::editor {

// The text of one moment of a buffer. It never changes and holds no reference to the buffer;
// later changes of the buffer do not reach it.
class BufferSnapshot {
 public:
  BufferSnapshot(std::int64_t id, std::shared_ptr<const std::string> text, std::int64_t lineCount);

  // Unique in the process; a new snapshot of an unchanged text still gets a new id.
  std::int64_t id;
  std::int64_t length;
  std::int64_t lineCount;

  const std::string& getText() const { return *_text; }

  // Line n without its "\n", found by scanning the text; the empty text for n out of range.
  std::string getLine(std::int64_t n) const;

  // The shared text itself, for a buffer restoring this moment without a copy.
  const std::shared_ptr<const std::string>& sharedText() const { return _text; }

 private:
  std::shared_ptr<const std::string> _text;
};

}  // namespace zanfo::editor
