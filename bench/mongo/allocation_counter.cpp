/*
 * Counts heap bytes by sending global operator new and delete and libbson's allocator through
 * malloc and free. Both routes add to one live total, which pushes up a shared peak. Sizes come
 * from malloc_usable_size, so a free subtracts what its allocation added without storing a size.
 */
#include "allocation_counter.h"

#include <bson/bson.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace zanfo::bench {
namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

void added(void* p) {
  if (p == nullptr) return;
  const std::size_t now = live += malloc_usable_size(p);
  std::size_t seen = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads `seen`, so the loop ends once this total is stored or another thread
  // has stored one at least as high.
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
}

void removed(void* p) {
  if (p != nullptr) live -= malloc_usable_size(p);
}

void* countedMalloc(std::size_t size) {
  void* p = std::malloc(size);
  added(p);
  return p;
}
void* countedCalloc(std::size_t count, std::size_t size) {
  void* p = std::calloc(count, size);
  added(p);
  return p;
}
void* countedRealloc(void* old, std::size_t size) {
  // Subtracted first, since `old` can't be measured once realloc has released it. If realloc fails
  // for a nonzero size, `old` is still allocated and is added back.
  removed(old);
  void* p = std::realloc(old, size);
  added(p != nullptr ? p : (size == 0 ? nullptr : old));
  return p;
}
void countedFree(void* p) {
  removed(p);
  std::free(p);
}

}  // namespace

void installBsonAllocationCounter() {
  static bson_mem_vtable_t vtable{};
  vtable.malloc = countedMalloc;
  vtable.calloc = countedCalloc;
  vtable.realloc = countedRealloc;
  vtable.free = countedFree;
  bson_mem_set_vtable(&vtable);
}

std::size_t liveBytes() {
  return live.load();
}
std::size_t peakBytes() {
  return peak.load();
}
void resetPeak() {
  peak.store(live.load());
}

}  // namespace zanfo::bench

void* operator new(std::size_t size) {
  // Zero bytes become one, so null here means only failure.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  zanfo::bench::added(p);
  return p;
}
void operator delete(void* p) noexcept {
  zanfo::bench::removed(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete[](void* p) noexcept {
  operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  operator delete(p);
}
