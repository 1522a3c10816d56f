#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/core/buffer/text_moment.h"

namespace zanfo::editor {

// The text of one moment of a buffer. It never changes and holds no reference to the buffer;
// later changes of the buffer do not reach it. Keeping one costs the size of the changes made
// since, not a copy of the text: the text is rebuilt when it is first read.
class BufferSnapshot {
 public:
  BufferSnapshot(std::int64_t id, std::shared_ptr<TextMoment> moment, std::int64_t lineCount);

  // Unique in the process; a new snapshot of an unchanged text still gets a new id.
  std::int64_t id;
  std::int64_t length;
  std::int64_t lineCount;

  // Valid and unchanged for as long as the snapshot lives.
  const std::string& getText() const { return _moment->text(); }

  // Line n without its "\n", found by scanning the text; the empty text for n out of range.
  std::string getLine(std::int64_t n) const;

  // The kept moment itself, for a buffer restoring it without a copy.
  const std::shared_ptr<TextMoment>& moment() const { return _moment; }

 private:
  std::shared_ptr<TextMoment> _moment;
};

}  // namespace zanfo::editor
