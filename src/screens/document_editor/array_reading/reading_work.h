#pragma once

#include <cstdint>

namespace zanfo::document_editor {

// What the readings of array edits on this thread have done, counted as they go, so that a survey
// can hold the cost of one edit to that of another: the ways the searches made (made again ones
// too), the words of the keys' nodes they put together (found or new) and the words of the bit
// rows of longest runs past the search's bound. Nothing reads it but such surveys.
struct ReadingWork {
  std::uint64_t waysMade = 0;
  std::uint64_t keyWords = 0;
  std::uint64_t runWords = 0;

  std::uint64_t total() const { return waysMade + keyWords + runWords; }
};

inline ReadingWork& readingWork() {
  thread_local ReadingWork work;
  return work;
}

}  // namespace zanfo::document_editor
