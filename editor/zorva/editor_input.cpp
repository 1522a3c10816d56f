// Draining a native view's queued input into its editor's view model.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "editor/zorva/editor_actions.h"
#include "editor/zorva/editor_poll.h"

namespace zanfo::editor::zorva {
namespace {

// One queued event as read from the view, before any of it runs.
struct QueuedInput {
  EditorEventType type;
  double x = 0;
  double y = 0;
  // The text input's character, the action's code or the mouse-down's click count.
  double value = 0;
  // The key press of a Key event.
  std::optional<ActionKey> key;
};

// The key press of a Key event's fields; none for fields no key press has.
std::optional<ActionKey> keyOfFields(double character, double action) {
  if (!(character >= 0 && character <= 0x10FFFF && action >= 0 && action <= INT32_MAX)) {
    return std::nullopt;
  }
  return native_view::key_press_of(static_cast<std::uint32_t>(character),
                                   static_cast<std::int32_t>(action));
}

// The UTF-8 bytes of a Unicode scalar value; none for a code that is not one (0, a fraction, a
// surrogate, anything above U+10FFFF), which would make the text invalid UTF-8.
std::optional<std::string> utf8OfScalarValue(double code) {
  if (!(code > 0 && code <= 0x10FFFF) || code != std::floor(code)) return std::nullopt;
  const auto c = static_cast<char32_t>(code);
  if (c >= 0xD800 && c <= 0xDFFF) return std::nullopt;
  std::string text;
  appendUtf8(text, c);
  return text;
}

std::optional<EditorEventType> eventTypeOf(double code) {
  constexpr double kLast = static_cast<double>(EditorEventType::Blur);
  if (!(code >= 1 && code <= kLast) || code != std::floor(code)) return std::nullopt;
  return static_cast<EditorEventType>(static_cast<int>(code));
}

// A double or triple click selects the word or the line; any other count places the cursor.
std::int64_t clickCountOf(double action) {
  return action >= 1 && action <= 3 ? static_cast<std::int64_t>(action) : 1;
}

// Reads the first count events, leaving out what a read-only editor drops: every text input,
// the editing actions and the keys bound to edits.
std::vector<QueuedInput> readQueue(const NativeViewRef& view, double count, bool readOnly) {
  native::EditorFFI& ffi = *view.ffi;
  const KoltEditorHandle h = view.handle;
  std::vector<QueuedInput> inputs;
  for (double i = 0; i < count; ++i) {
    const std::optional<EditorEventType> type = eventTypeOf(ffi.getEventType(h, i));
    if (!type) continue;
    switch (*type) {
      case EditorEventType::TextInput:
        if (!readOnly) inputs.push_back({*type, 0, 0, ffi.getEventChar(h, i), {}});
        break;
      case EditorEventType::Action: {
        const double action = ffi.getEventAction(h, i);
        if (!(readOnly && droppedWhenReadOnly(action))) inputs.push_back({*type, 0, 0, action, {}});
        break;
      }
      case EditorEventType::Scroll:
      case EditorEventType::MouseDrag:
        inputs.push_back({*type, ffi.getEventX(h, i), ffi.getEventY(h, i), 0, {}});
        break;
      case EditorEventType::MouseDown:
        inputs.push_back(
            {*type, ffi.getEventX(h, i), ffi.getEventY(h, i), ffi.getEventAction(h, i), {}});
        break;
      case EditorEventType::Key: {
        std::optional<ActionKey> key =
            keyOfFields(ffi.getEventChar(h, i), ffi.getEventAction(h, i));
        if (key && !(readOnly && keyDroppedWhenReadOnly(*key)))
          inputs.push_back({*type, 0, 0, 0, std::move(key)});
        break;
      }
      case EditorEventType::Focus:
      case EditorEventType::Blur:
        inputs.push_back({*type, 0, 0, 0, {}});
        break;
    }
  }
  return inputs;
}

// The view model as an action's target: keys through its key bindings, commands by id, and the
// clipboard text its copies and cuts leave.
class ViewModelActions final : public ActionTarget {
 public:
  explicit ViewModelActions(EditorViewModel& viewModel) : viewModel_(viewModel) {}

  bool onKeyDown(const ActionKey& key) override { return viewModel_.onKeyDown(keyEventOf(key)); }
  bool executeCommand(std::string_view commandId, std::optional<std::string> pasteText) override {
    if (!pasteText) return viewModel_.executeCommand(commandId);
    return viewModel_.executeCommand(commandId, CommandArgs{std::move(*pasteText), {}, {}, {}});
  }
  std::string clipboardText() override { return getZorvaClipboard(); }

 private:
  EditorViewModel& viewModel_;
};

// Runs one input on the view model; true when it counts as an edit (text typed, an action run).
bool apply(EditorPollState& editor, const QueuedInput& input) {
  EditorViewModel& viewModel = editor.viewModel;
  switch (input.type) {
    case EditorEventType::TextInput: {
      const std::optional<std::string> text = utf8OfScalarValue(input.value);
      if (!text) return false;
      viewModel.onTextInput(*text);
      return true;
    }
    case EditorEventType::Action: {
      ViewModelActions target(viewModel);
      dispatchAction(target, editor.view, input.value);
      return true;
    }
    case EditorEventType::Key: {
      ViewModelActions target(viewModel);
      dispatchKey(target, editor.view, *input.key);
      return true;
    }
    case EditorEventType::Scroll:
      viewModel.onScroll(ScrollDelta{-input.x, -input.y});
      return false;
    case EditorEventType::MouseDown:
      if (editorModuleState().isIOSPlatform > 0) {
        touchTap(viewModel, input.x, input.y);
      } else {
        viewModel.onMouseDown(MouseEvent{input.x, input.y, 0, clickCountOf(input.value)});
      }
      return false;
    case EditorEventType::MouseDrag:
      viewModel.onMouseMove(MouseEvent{input.x, input.y, 0, 1});
      return false;
    // The caret blinks while the view takes keys and is hidden otherwise.
    case EditorEventType::Focus:
      viewModel.onFocus();
      return false;
    case EditorEventType::Blur:
      viewModel.onBlur();
      return false;
  }
  return false;
}

}  // namespace

int pollEditorEvents(EditorPollState& editor) {
  if (editor.disposed || !editor.view.isSet()) return 0;
  const NativeViewRef& view = editor.view;
  const double count = view.ffi->pendingEventCount(view.handle);
  if (!(count > 0)) return 0;
  // The queue is read whole and emptied before any of it runs: a listener that drains it again
  // while the view model changes (to read the text for saving) finds it empty instead of running
  // the same input twice, and input whose handling fails is not run again by every later tick.
  const std::vector<QueuedInput> inputs = readQueue(view, count, editor.readOnly);
  view.ffi->clearEvents(view.handle);
  bool edited = false;
  for (const QueuedInput& input : inputs) {
    if (apply(editor, input)) edited = true;
  }
  // Only the touch platform's direct render reads the text back; elsewhere copying the whole
  // document after every typed key would cost more than the key.
  EditorModuleState& module = editorModuleState();
  if (edited && module.isIOSPlatform > 0) {
    module.lastDocumentText = editor.viewModel.document.buffer.getText();
  }
  return edited ? 2 : 1;
}

void touchTap(EditorViewModel& viewModel, double x, double y) {
  const TextPosition at =
      viewModel.pixelToPosition(x, y, kTouchGutterWidth, editorModuleState().moduleCharWidth);
  viewModel.cursorManager.reset(at.line, at.column);
  setZorvaCursorPos(viewModel, at.line, at.column);
  viewModel.notifyChange();
}

}  // namespace zanfo::editor::zorva
