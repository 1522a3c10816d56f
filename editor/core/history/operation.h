#pragma once

#include <string>
#include <vector>

#include "editor/core/buffer/text_edit.h"

namespace zanfo::editor {

// The edits that turn a text edited by `edits` (one set, as TextBuffer::applyEdits takes it)
// back into the text before, given the text each edit removed (`deletedTexts[i]` for
// `edits[i]`; a missing one counts as empty). Handed to applyEdits, they restore the text
// exactly, also where edits meet at one offset.
std::vector<TextEdit> computeInverseEdits(const std::vector<TextEdit>& edits,
                                          const std::vector<std::string>& deletedTexts);

// Any record with `edits` and `deletedTexts`, such as an undo entry.
template <typename Operation>
std::vector<TextEdit> computeInverseEdits(const Operation& operation) {
  return computeInverseEdits(operation.edits, operation.deletedTexts);
}

void initCoreHistoryOperation();

}  // namespace zanfo::editor
