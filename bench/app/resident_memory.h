#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace zanfo::bench {

// The process's resident memory in bytes, after the allocator has handed back to the system
// what it can, so that two readings differ by what is live between them.
inline double residentBytes() {
  malloc_trim(0);
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

}  // namespace zanfo::bench
