/*
 * Reduces every kind of change to one form: an offset, a length to take out and a text to put in.
 */
#include "editor/core/document/edit_builder.h"

#include <stdexcept>
#include <utility>

#include "base/module_set_up.h"

namespace zanfo::editor {

void EditBuilder::insert(std::int64_t offset, std::string text) {
  queue({offset, 0, std::move(text)});
}

void EditBuilder::remove(std::int64_t offset, std::int64_t length) {
  queue({offset, length, {}});
}

void EditBuilder::replace(std::int64_t offset, std::int64_t length, std::string text) {
  queue({offset, length, std::move(text)});
}

// The reference lives only as long as the builder.
const std::vector<TextEdit>& EditBuilder::commit() {
  _committed = true;
  return _edits;
}

// All three kinds of edit pass through here, so this one check enforces the commit rule.
void EditBuilder::queue(TextEdit edit) {
  if (_committed) throw std::logic_error("EditBuilder already committed");
  _edits.push_back(std::move(edit));
}

void initCoreDocumentEditBuilder() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreDocumentEditBuilder");
}

}  // namespace zanfo::editor
