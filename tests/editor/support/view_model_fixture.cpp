/*
 * Sets up a view model from marked text and prints its state back in the same notation, so that a
 * test can compare two strings.
 */
#include "tests/editor/support/view_model_fixture.h"

#include <utility>

#include "tests/editor/support/cursor_text.h"

namespace zanfo::editor::testing {

namespace {

// A clock the caller supplied is kept. The default one reads `now` by reference on each call, so
// it follows a test that moves the time, and `now` must outlive the services.
EditorViewModelServices withClock(EditorViewModelServices services, const std::int64_t& now) {
  if (!services.clock) services.clock = [&now] { return now; };
  return services;
}

}  // namespace

ViewModelFixture::ViewModelFixture(std::string_view marked, Mode mode,
                                   EditorViewModelServices services)
    : document("fixture.txt", ""),
      viewModel(document, std::nullopt, nullptr, withClock(std::move(services), now)) {
  CursorText parsed = parseCursorText(marked);
  // Taken as it stands: the document's constructor would turn a "\r" into a line break.
  document.buffer.applyEdits({TextEdit{0, 0, parsed.text}});
  // The edit went straight to the buffer, so the viewport is given the new line count here.
  viewModel.viewport.setTotalLines(document.buffer.getLineCount());
  viewModel.cursorManager.setCursors(std::move(parsed.cursors));
  viewModel.setZorvaMode(mode == Mode::fast);
  // Registered last, so the set-up calls above are not counted.
  viewModel.onChange([this] { ++notifications; });
}

std::string ViewModelFixture::print() const {
  return printCursorText(document.buffer, viewModel.cursorManager.cursors());
}

std::string runFastCommand(std::string_view marked, std::string_view id,
                           const std::optional<CommandArgs>& args) {
  ViewModelFixture fixture(marked);
  fixture.run(id, args);
  return fixture.print();
}

}  // namespace zanfo::editor::testing
