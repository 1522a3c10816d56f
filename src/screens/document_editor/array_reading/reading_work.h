#pragma once

#include <cstdint>

namespace zanfo::document_editor {

// What the readings of array edits on this thread have done, counted as they go, so that a survey
// can hold the cost of one edit to that of another: the ways the searches made (made again ones
// too) and the words of the keys' nodes they put together (found or new). Nothing reads it but
// such surveys.
struct ReadingWork {
  std::uint64_t waysMade = 0;
  std::uint64_t keyWords = 0;

  std::uint64_t total() const { return waysMade + keyWords; }
};

inline ReadingWork& readingWork() {
  thread_local ReadingWork work;
  return work;
}

}  // namespace zanfo::document_editor
