#pragma once

#include <cstddef>

namespace zanfo::bench {

// Bytes allocated and not yet freed by this process through operator new and libbson's
// allocator (which libmongoc uses), and the highest that count reached since the last reset.
// Install before anything allocates through libbson.
void installBsonAllocationCounter();
std::size_t liveBytes();
std::size_t peakBytes();
void resetPeak();

}  // namespace zanfo::bench
