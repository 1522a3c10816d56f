#include "editor/core/history/operation.h"

#include <algorithm>
#include <numeric>

#include "base/module_set_up.h"
#include "editor/core/buffer/checked_offsets.h"

namespace zanfo::editor {

std::vector<TextEdit> computeInverseEdits(const std::vector<TextEdit>& edits,
                                          const std::vector<std::string>& deletedTexts) {
  // Visit the edits in the order their results stand in the edited text: by offset, and of
  // edits at one offset the later-listed first, since applyEdits puts its insertion in front.
  std::vector<std::size_t> textOrder(edits.size());
  std::iota(textOrder.begin(), textOrder.end(), 0);
  std::stable_sort(textOrder.begin(), textOrder.end(), [&](std::size_t a, std::size_t b) {
    if (edits[a].offset != edits[b].offset) return edits[a].offset < edits[b].offset;
    return a > b;
  });

  static const std::string noText;
  std::vector<TextEdit> inverses;
  inverses.reserve(edits.size());
  std::int64_t shift = 0;
  for (const std::size_t index : textOrder) {
    const TextEdit& edit = edits[index];
    const std::string& deleted = index < deletedTexts.size() ? deletedTexts[index] : noText;
    const auto inserted = static_cast<std::int64_t>(edit.insertText.size());
    inverses.push_back({saturatingAdd(edit.offset, shift), inserted, deleted});
    // A removal as long as the type allows must not wrap the shift around.
    shift = saturatingAdd(shift, inserted - std::max<std::int64_t>(edit.deleteCount, 0));
  }

  // Inverses that meet at one offset: applyEdits applies them in list order and each later one
  // lands in front, so the one standing last in the text must come first in the list. Only that
  // one can remove bytes; the others start where it starts and remove nothing.
  for (std::size_t from = 0; from < inverses.size();) {
    std::size_t to = from + 1;
    while (to < inverses.size() && inverses[to].offset == inverses[from].offset)
      ++to;
    std::reverse(inverses.begin() + static_cast<std::ptrdiff_t>(from),
                 inverses.begin() + static_cast<std::ptrdiff_t>(to));
    from = to;
  }
  return inverses;
}

void initCoreHistoryOperation() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreHistoryOperation");
}

}  // namespace zanfo::editor
