#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "screens/document_editor/array_reading/reading_budget.h"

namespace zanfo::document_editor {

// What an element may be in a reading of an array edit (element_pairing.h), by how often its
// shown value stands on each side.
enum class Role : std::uint8_t {
  kKept,       // its value stands on the other side at least as often: kept in every reading
  kContested,  // its value stands on both sides, more often on this one: kept, or else changed
               // (an edited element) or left over (a stored one)
  kUnmatched,  // its value stands only on this side: changed, or left over
};

// What an edited element is in a reading: kept with a stored element, replacing one, or new.
// Eight bytes: an array holds fewer than 2^32 elements.
struct Partner {
  enum class Kind : std::uint8_t { kKept, kReplaced, kNew };
  Partner() = default;
  Partner(Kind how, std::size_t storedElement)
      : stored(static_cast<std::uint32_t>(storedElement)), kind(how) {}

  std::uint32_t stored = 0;  // the stored element, unless kNew
  Kind kind = Kind::kNew;

  bool operator==(const Partner&) const = default;
};

// The partners an edited element has over the best readings, each once: one held in place, so
// that the many elements with one partner allocate nothing; more, all of them in storage taken
// from a budget (none: counted where the options are made).
class PartnerOptions {
 public:
  PartnerOptions() = default;
  explicit PartnerOptions(const Partner& only) : first_(only), count_(1) {}
  PartnerOptions(PartnerOptions&&) noexcept = default;
  PartnerOptions& operator=(PartnerOptions&&) noexcept = default;

  // Adds `partner` unless it is held already; false, adding nothing, where the budget has no room.
  [[nodiscard]] bool add(const Partner& partner, ReadingBudget* budget) {
    // Mostly the partner added last comes again: looked for from the last.
    if (std::find(std::make_reverse_iterator(end()), std::make_reverse_iterator(begin()),
                  partner) != std::make_reverse_iterator(begin())) {
      return true;
    }
    if (count_ == 0) {
      first_ = partner;
    } else if (!all_) {
      if (budget != nullptr && !budget->take(sizeof(BudgetedVector<Partner>))) return false;
      auto all = std::make_unique<BudgetedVector<Partner>>(budget);
      all->holdTaken(sizeof(BudgetedVector<Partner>));
      if (!all->push_back(first_) || !all->push_back(partner)) return false;
      all_ = std::move(all);
    } else if (!all_->push_back(partner)) {
      return false;
    }
    ++count_;
    return true;
  }
  void clear() {
    count_ = 0;
    all_.reset();
  }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Partner* begin() const { return all_ ? all_->data() : &first_; }
  const Partner* end() const { return begin() + count_; }
  const Partner& operator[](std::size_t k) const { return begin()[k]; }

 private:
  Partner first_;
  std::uint32_t count_ = 0;
  std::unique_ptr<BudgetedVector<Partner>> all_;  // every partner, once there are two
};

// Members or elements that a changed element has in common with a left-over it would replace
// (element_resemblance.h), or none where that could not be counted within its bound.
using InCommon = std::function<std::optional<std::int64_t>(std::size_t edited, std::size_t stored)>;

// A stretch of an edited array and of the stored array, read on its own. Elements are numbered
// from 0 within the stretch, and so are values and kinds.
//
// A kind is what makes elements interchangeable: edited elements of one value typed alike to the
// letter, stored elements of one value alike in bytes. Which element of a kind stands where in a
// reading changes no byte it stores, so the reading counts a kind's elements and never permutes
// them.
struct ReadingPart {
  std::vector<int> editedValue;
  std::vector<int> storedValue;
  std::vector<int> editedKind;
  std::vector<int> storedKind;
  // Each kind's value and its first element: the first stored element of a kind stands for them
  // all in a partner.
  std::vector<int> editedKindValue;
  std::vector<int> storedKindValue;
  std::vector<std::uint32_t> editedKindFirst;
  std::vector<std::uint32_t> storedKindFirst;
  // Filled by countRoles: each element's role, and by value how often it stands on each side,
  // its first kind there (-1 where it stands on the other side only) and whether that side
  // holds one kind of it.
  std::vector<Role> editedRole;
  std::vector<Role> storedRole;
  std::vector<std::uint32_t> editedTimes;
  std::vector<std::uint32_t> storedTimes;
  std::vector<int> editedKindOfValue;
  std::vector<int> storedKindOfValue;
  std::vector<bool> storedAlike;
  std::vector<bool> editedAlike;
  // By edited kind: the kind that stands for it among the elements a search sets aside. Changed
  // elements of values that stand on the edited side only and have nothing in common with any
  // stored element pair alike with every left-over (nothing in common, no value kept): a search
  // counts them together and never tells them apart. Filled by countRoles where it is not given
  // (each kind itself).
  std::vector<int> editedAsideKind;
  InCommon inCommon;  // indexes within the stretch; the same for elements of one value
  // False where no two elements could have anything in common (no object or array on one side):
  // then inCommon need not be asked.
  bool mayHaveInCommon = true;

  std::size_t editedCount() const { return editedValue.size(); }
  std::size_t storedCount() const { return storedValue.size(); }
  std::size_t valueCount() const { return valueCount_; }

  // Counts each value on both sides and gives every element its role, from the values and kinds
  // already set; `values` is how many values the stretch numbers.
  void countRoles(std::size_t values);

  // Whether edited element i may stand beside stored element j in a reading: kept, when their
  // values are alike, or replacing it.
  bool mayPair(std::size_t i, std::size_t j) const {
    return editedValue[i] == storedValue[j] ||
           (editedRole[i] != Role::kKept && storedRole[j] != Role::kKept);
  }

  // The kind that stands for edited element i among those set aside.
  int asideKindOf(std::size_t i) const {
    return editedAsideKind[static_cast<std::size_t>(editedKind[i])];
  }

  // The partner that stands for stored element j's kind.
  Partner partnerOf(Partner::Kind kind, std::size_t j) const {
    return Partner{kind, storedKindFirst[static_cast<std::size_t>(storedKind[j])]};
  }

 private:
  std::size_t valueCount_ = 0;
};

}  // namespace zanfo::document_editor
