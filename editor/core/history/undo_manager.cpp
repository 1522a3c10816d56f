#include "editor/core/history/undo_manager.h"

#include <algorithm>
#include <chrono>
#include <type_traits>

#include "base/module_set_up.h"
#include "editor/core/history/operation.h"

namespace zanfo::editor {
namespace {

enum class SingleByteKind { none, insertion, deletion };

SingleByteKind classify(const TextEdit& edit) {
  if (edit.deleteCount == 0 && edit.insertText.size() == 1) return SingleByteKind::insertion;
  if (edit.deleteCount == 1 && edit.insertText.empty()) return SingleByteKind::deletion;
  return SingleByteKind::none;
}

std::int64_t systemMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

template <typename T>
std::vector<T> slice(const std::vector<T>& list, std::size_t from, std::size_t count) {
  from = std::min(from, list.size());
  count = std::min(count, list.size() - from);
  return std::vector<T>(list.begin() + static_cast<std::ptrdiff_t>(from),
                        list.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// How many edits each recorded change holds; an entry built by hand without step sizes is one
// change.
std::vector<std::size_t> stepsOf(const UndoEntry& entry) {
  std::size_t total = 0;
  for (const std::size_t step : entry.stepSizes)
    total += step;
  if (entry.stepSizes.empty() || total != entry.edits.size()) return {entry.edits.size()};
  return entry.stepSizes;
}

// Hands each change of the entry to `visit` as it is to be applied, until `visit` answers false:
// the changes in order, or their inverses from the last back, since every change was recorded
// against the text its predecessor left. A change of one edit, as a merged key is, goes as that
// edit, without a list.
template <typename Visit>
void visitChanges(const UndoEntry& entry, bool inverses, const Visit& visit) {
  const std::vector<std::size_t> steps = stepsOf(entry);
  if (!inverses) {
    std::size_t from = 0;
    for (const std::size_t step : steps) {
      const bool goOn =
          step == 1 ? visit(entry.edits[from]) : visit(slice(entry.edits, from, step));
      if (!goOn) return;
      from += step;
    }
    return;
  }
  std::size_t end = entry.edits.size();
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    const std::size_t from = end - std::min(*step, end);
    bool goOn = false;
    if (end - from == 1) {
      const TextEdit& edit = entry.edits[from];
      goOn = visit(TextEdit{edit.offset, static_cast<std::int64_t>(edit.insertText.size()),
                            from < entry.deletedTexts.size() ? entry.deletedTexts[from] : ""});
    } else {
      goOn = visit(computeInverseEdits(slice(entry.edits, from, end - from),
                                       slice(entry.deletedTexts, from, end - from)));
    }
    if (!goOn) return;
    end = from;
  }
}

}  // namespace

CursorList copyCursors(const std::vector<std::shared_ptr<CursorState>>& cursors) {
  CursorList copies;
  copies.reserve(cursors.size());
  for (const auto& cursor : cursors) {
    if (cursor) copies.push_back(*cursor);
  }
  return copies;
}

UndoManager::UndoManager(TextBuffer& buffer, Clock clock)
    : _buffer(buffer), _clock(clock ? std::move(clock) : Clock(systemMilliseconds)) {}

void UndoManager::push(std::vector<TextEdit> edits, std::vector<std::string> deletedTexts,
                       const std::vector<std::shared_ptr<CursorState>>& cursorsBefore,
                       const std::vector<std::shared_ptr<CursorState>>& cursorsAfter,
                       bool noMerge) {
  push(std::move(edits), std::move(deletedTexts), copyCursors(cursorsBefore),
       copyCursors(cursorsAfter), noMerge);
}

void UndoManager::push(std::vector<TextEdit> edits, std::vector<std::string> deletedTexts,
                       CursorList cursorsBefore, CursorList cursorsAfter, bool noMerge) {
  const std::int64_t now = _clock();
  // Each step pairs its own edits with its own deleted texts, index by index.
  deletedTexts.resize(edits.size());
  UndoEntry entry{std::move(edits),
                  std::move(deletedTexts),
                  std::move(cursorsBefore),
                  std::move(cursorsAfter),
                  now,
                  {}};
  entry.stepSizes.push_back(entry.edits.size());
  redoStack.clear();

  if (!undoStack.empty() && !noMerge && canCoalesce(undoStack.back(), entry)) {
    UndoEntry& top = undoStack.back();
    top.edits.push_back(std::move(entry.edits.front()));
    top.deletedTexts.push_back(std::move(entry.deletedTexts.front()));
    top.stepSizes.push_back(1);
    top.cursorsAfter = std::move(entry.cursorsAfter);
    top.timestamp = now;
    return;
  }
  undoStack.push_back(std::move(entry));
  if (undoStack.size() > maxDepth) undoStack.pop_front();
}

bool UndoManager::canCoalesce(const UndoEntry& existing, const UndoEntry& incoming) {
  if (incoming.timestamp - existing.timestamp > mergeWindowMs) return false;
  if (incoming.edits.size() != 1) return false;
  const TextEdit& edit = incoming.edits.front();
  const SingleByteKind kind = classify(edit);
  if (kind == SingleByteKind::none) return false;
  if (edit.insertText == "\n") return false;
  if (existing.edits.empty()) return false;
  return classify(existing.edits.back()) == kind;
}

std::optional<CursorList> UndoManager::undo() {
  if (undoStack.empty()) return std::nullopt;
  UndoEntry entry = std::move(undoStack.back());
  undoStack.pop_back();
  replay(entry, Replay::inverses);
  redoStack.push_back(std::move(entry));
  return redoStack.back().cursorsBefore;
}

std::optional<CursorList> UndoManager::redo() {
  if (redoStack.empty()) return std::nullopt;
  UndoEntry entry = std::move(redoStack.back());
  redoStack.pop_back();
  replay(entry, Replay::changes);
  undoStack.push_back(std::move(entry));
  return undoStack.back().cursorsAfter;
}

void UndoManager::replay(const UndoEntry& entry, Replay what) {
  // In plain form the changes compose into one set that gives exactly the text the replay one by
  // one gives, applied in one pass. Plain forms follow from the lengths alone, so the check
  // against the lengths the replay would meet is exact. A change without one is replayed as
  // recorded, and so are the others.
  EditSetSequence sequence(_buffer.getLength());
  bool composable = true;
  visitChanges(entry, what == Replay::inverses, [&](const auto& change) {
    composable = sequence.add(change);
    return composable;
  });
  if (composable) {
    _buffer.applyEdits(std::move(sequence).compose());
    return;
  }
  visitChanges(entry, what == Replay::inverses, [&]<typename Change>(const Change& change) {
    if constexpr (std::is_same_v<Change, TextEdit>) {
      _buffer.applyEdits({change});
    } else {
      _buffer.applyEdits(change);
    }
    return true;
  });
}

void UndoManager::clear() {
  undoStack.clear();
  redoStack.clear();
}

void initCoreHistoryUndoManager() {
  static std::atomic<bool> setUp{false};
  // The merge window is a constant; the call only marks the module's place in the start-up order.
  setUpModuleOnce(setUp, "initCoreHistoryUndoManager");
}

}  // namespace zanfo::editor
