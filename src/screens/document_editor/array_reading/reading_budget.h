#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace zanfo::document_editor {

// The memory that the reading of a save's array edits may hold at once, all of it in one count:
// the values shown and their kinds, the parts and stretches, the rows of its searches and their
// links, keys, the bounds, the best ends and their options, the trial cache, what nested arrays
// have in common and the longest runs. Every holder takes its bytes before it allocates them (or
// holds no more than a small bound it states) and gives them back when it frees them; a take past
// what is left fails, and the reading refuses the save in words instead of growing (see
// kTooManyChangesToPair).
class ReadingBudget {
 public:
  explicit ReadingBudget(std::size_t bytes) : left_(bytes) {}
  ReadingBudget(const ReadingBudget&) = delete;
  ReadingBudget& operator=(const ReadingBudget&) = delete;

  // Takes `bytes` from what is left; false, taking nothing, where they are not left.
  bool take(std::size_t bytes) {
    if (bytes > left_) {
      if (!spent_) shortfall_ = bytes - left_;
      spent_ = true;
      return false;
    }
    left_ -= bytes;
    return true;
  }
  void giveBack(std::size_t bytes) { left_ += bytes; }

  std::size_t left() const { return left_; }
  // Whether a take has failed: what the reading was making is not whole.
  bool spent() const { return spent_; }
  // How many bytes more than were left the first take that failed asked for (0: none failed).
  std::size_t shortfall() const { return shortfall_; }

  // A save's budget: a fixed part for the search, and room in proportion to the document it
  // reads: the reading holds some hundreds of bytes for each element of both arrays (the kinds
  // shown, a part, partners and options, a search's rows and bounds), which takes ten bytes of
  // BSON or so.
  static std::size_t forDocument(std::size_t documentBytes) {
    return kFixedBytes + 40 * documentBytes;
  }
  static constexpr std::size_t kFixedBytes = std::size_t{24} << 20;

 private:
  std::size_t left_;
  bool spent_ = false;
  std::size_t shortfall_ = 0;
};

// Bytes taken from a budget for storage that is not a BudgetedVector (maps, vectors sized once),
// before that storage is made; all of them given back when it goes.
class HeldBytes {
 public:
  explicit HeldBytes(ReadingBudget& budget) : budget_(budget) {}
  HeldBytes(const HeldBytes&) = delete;
  HeldBytes& operator=(const HeldBytes&) = delete;
  ~HeldBytes() { budget_.giveBack(bytes_); }

  // False, taking nothing, where the budget has no room.
  [[nodiscard]] bool take(std::size_t bytes) {
    if (!budget_.take(bytes)) return false;
    bytes_ += bytes;
    return true;
  }
  void giveBack(std::size_t bytes) {
    budget_.giveBack(bytes);
    bytes_ -= bytes;
  }
  ReadingBudget& budget() const { return budget_; }

 private:
  ReadingBudget& budget_;
  std::size_t bytes_ = 0;
};

// A vector whose storage is taken from a budget before it grows and given back when it shrinks
// or goes. A growth the budget refuses leaves it as it was and answers false.
template <typename T>
class BudgetedVector {
 public:
  explicit BudgetedVector(ReadingBudget* budget = nullptr) : budget_(budget) {}
  BudgetedVector(const BudgetedVector&) = delete;
  BudgetedVector& operator=(const BudgetedVector&) = delete;
  BudgetedVector(BudgetedVector&& other) noexcept
      : budget_(other.budget_),
        items_(std::move(other.items_)),
        held_(std::exchange(other.held_, 0)) {}
  BudgetedVector& operator=(BudgetedVector&& other) noexcept {
    if (this != &other) {
      release();
      budget_ = other.budget_;
      items_ = std::move(other.items_);
      held_ = std::exchange(other.held_, 0);
    }
    return *this;
  }
  ~BudgetedVector() { release(); }

  [[nodiscard]] bool push_back(const T& item) {
    if (!roomFor(1)) return false;
    items_.push_back(item);
    return true;
  }
  // Room for `more` items past those held, the storage at least doubling as it grows.
  [[nodiscard]] bool roomFor(std::size_t more) {
    const std::size_t count = items_.size() + more;
    return count <= items_.capacity() ||
           reserve(std::max({count, 2 * items_.capacity(), std::size_t{2}}));
  }
  [[nodiscard]] bool reserve(std::size_t count) {
    if (count <= items_.capacity()) return true;
    const std::size_t more = (count - items_.capacity()) * sizeof(T);
    if (budget_ != nullptr && !budget_->take(more)) return false;
    held_ += more;
    items_.reserve(count);
    return true;
  }
  [[nodiscard]] bool assign(std::size_t count, const T& item) {
    if (!reserve(count)) return false;
    items_.assign(count, item);
    return true;
  }
  // Grows to `count` items, the new ones `item`.
  [[nodiscard]] bool growTo(std::size_t count, const T& item) {
    if (count <= items_.size()) return true;
    if (count > items_.capacity() && !reserve(std::max(count, 2 * items_.capacity()))) return false;
    items_.resize(count, item);
    return true;
  }
  // Counts `bytes`, taken already for what goes with the storage, as held: given back with it.
  void holdTaken(std::size_t bytes) {
    if (budget_ != nullptr) held_ += bytes;
  }
  void clear() { items_.clear(); }
  // Frees the storage and gives it back.
  void release() {
    if (budget_ != nullptr) budget_->giveBack(held_);
    held_ = 0;
    std::vector<T>().swap(items_);
  }

  ReadingBudget* budget() const { return budget_; }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T& operator[](std::size_t k) { return items_[k]; }
  const T& operator[](std::size_t k) const { return items_[k]; }
  T& back() { return items_.back(); }
  const T* data() const { return items_.data(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }

 private:
  ReadingBudget* budget_;
  std::vector<T> items_;
  std::size_t held_ = 0;  // bytes taken for the storage
};

}  // namespace zanfo::document_editor
