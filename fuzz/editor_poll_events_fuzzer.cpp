// The native view queues whatever its user and platform hand it: any event type, any character
// code, any action code, any position. The poll loop must take any such queue, in ticks and in
// reads of the text for saving, leave the queue empty, never make the text invalid UTF-8 or
// move a cursor off a character boundary, and never change a read-only editor's text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/utf8.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/native/noop_ffi.h"
#include "editor/view_model/direct_tokenizer_state.h"
#include "editor/zorva/editor_component.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace zanfo::editor;
using zanfo::isCharacterBoundary;
using namespace zanfo::editor::zorva;
using zanfo::fuzzing::check;

constexpr const char* kText = "{\n  \"caf\xC3\xA9\": [1, 2],\n  \"\xF0\x9F\x98\x80\": null\n}";
constexpr std::size_t kRecordSize = 10;

template <typename T>
T read(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void checkEditor(Editor& editor, const std::string& before, bool readOnly) {
  const TextBuffer& buffer = editor.document().buffer;
  const std::string text = buffer.getText();
  check(zanfo::isValidUtf8(text), "the text stays valid UTF-8");
  check(!readOnly || text == before, "a read-only editor's text does not change");
  for (const auto& cursor : editor.viewModel().cursors()) {
    check(cursor->line >= 0 && cursor->line < buffer.getLineCount(), "cursors stay on a line");
    const std::string line = buffer.getLine(cursor->line);
    check(cursor->column >= 0 && cursor->column <= static_cast<std::int64_t>(line.size()),
          "cursors stay inside their line");
    check(isCharacterBoundary(line, cursor->column), "cursors rest on character boundaries");
  }
}

}  // namespace

// Input: one byte of switches (bit 0 read-only, bit 1 the touch platform), then records of ten
// bytes: the event type, a 32-bit character or action code, x and y as 16-bit signed numbers,
// and what follows the event (bit 0 a tick, bit 1 a read of the text for saving).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  initCoreTokenizerKeywordSyntaxEngine();
  resetViewModelDirectTokenizer();
  resetViewModelEditorViewModel();
  auto ffi = std::make_shared<native::NoOpFFI>();
  resetZorvaEditorComponent(ffi, nullptr);
  const bool readOnly = (data[0] & 1) != 0;
  editorModuleState().isIOSPlatform = (data[0] & 2) != 0 ? 1 : 0;
  {
    EditorOptions options;
    options.content = kText;
    options.language = "json";
    options.readOnly = readOnly;
    options.ffi = ffi;
    Editor editor(640, 120, options);
    const KoltEditorHandle view = editor.nativeHandle();
    const std::string before = editor.document().buffer.getText();
    for (std::size_t at = 1; at + kRecordSize <= size; at += kRecordSize) {
      const std::uint8_t* record = data + at;
      zanfo::native_view::EditorEvent event;
      // Every event type, Blur the last, and one beyond it that no view sends.
      event.type = record[0] % (static_cast<int>(zanfo::native_view::EditorEventType::Blur) + 2);
      event.character = read<std::uint32_t>(record + 1);
      event.action = static_cast<std::int32_t>(event.character);
      event.x = read<std::int16_t>(record + 5);
      event.y = read<std::int16_t>(record + 7);
      ffi->queueEvent(view, event);
      if ((record[9] & 1) != 0) {
        onPollTimer();
        check(ffi->view(view).events.empty(), "a tick empties the queue");
      }
      if ((record[9] & 2) != 0) {
        editor.content();
        check(ffi->view(view).events.empty(), "reading the text empties the queue");
      }
      checkEditor(editor, before, readOnly);
    }
    onPollTimer();
    checkEditor(editor, before, readOnly);
  }
  resetZorvaEditorComponent(nullptr, nullptr);
  return 0;
}
