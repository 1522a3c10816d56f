#include "screens/document_editor/array_reading/stored_outcomes.h"

#include <charconv>

#include "screens/document_editor/array_reading/element_bytes.h"
#include "screens/document_editor/built_against.h"

namespace zanfo::document_editor {
namespace {

// What an entry of the cache holds besides its key and outcome.
constexpr std::size_t kEntryBytes = 96;

}  // namespace

StoredOutcomes::StoredOutcomes(const std::vector<platform::JsonNode>& edited,
                               const StoredMembers& stored, const ElementTrials& trials,
                               const std::vector<int>& editedKind, ReadingBudget& budget)
    : edited_(edited), stored_(stored), trials_(trials), editedKind_(editedKind), held_(budget) {}

std::optional<std::string> StoredOutcomes::of(std::size_t i, const Partner& partner) {
  if (partner.kind == Partner::Kind::kKept) return storedElementBytes(stored_, partner.stored);
  char number[24];
  const std::size_t id = editedKind_[i] >= 0 ? static_cast<std::size_t>(editedKind_[i]) : i;
  const std::to_chars_result written = std::to_chars(number, number + sizeof number, id);
  std::string key(1, editedKind_[i] >= 0 ? 'k' : 'e');
  key.append(number, written.ptr);
  key += '\0';
  bson_iter_t element;
  const bool over = partner.kind == Partner::Kind::kReplaced && stored_.at(partner.stored, element);
  key +=
      builtAgainstKey(builtAgainstOf(edited_[i]), over ? &element : nullptr, trials_.newNumberType);
  if (const auto known = known_.find(key); known != known_.end()) return known->second;
  std::optional<std::string> outcome =
      trials_.storedAs(i, over ? partner.stored : ElementPair::kNew);
  const std::size_t bytes = kEntryBytes + key.size() + (outcome ? outcome->size() : 0);
  if (!held_.take(bytes)) return std::nullopt;
  known_.emplace(std::move(key), outcome);
  return outcome;
}

bool StoredOutcomes::same(std::size_t i, const Partner& a, const Partner& b) {
  if (a == b) return true;
  const std::optional<std::string> first = of(i, a);
  const std::optional<std::string> second = of(i, b);
  return first && second && *first == *second;
}

}  // namespace zanfo::document_editor
