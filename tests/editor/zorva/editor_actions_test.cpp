/*
 * Checks how action codes and key presses become calls on an ActionTarget, and how cut, copy and
 * paste exchange text with the system clipboard. RecordingTarget writes down the calls it gets in
 * order, while a NoOpFFI plays the native side, keeping a log and a clipboard text of its own. A
 * NativeViewRef ties that FFI to a view created on it; a default one has no view, and then the
 * system clipboard is left out. Other tests ask which keys the host takes and which keys or codes
 * are dropped when the editor is read-only.
 */
#include "editor/zorva/editor_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/native/noop_ffi.h"

namespace zanfo::editor::zorva {
namespace {

// Writes what an action asks of the editor as one text: "key Home+shift", "command ...".
class RecordingTarget final : public ActionTarget {
 public:
  // Compared as a whole, so a call too many, a missing call or a changed order fails the test.
  std::vector<std::string> steps;
  // The editor's own copied text, separate from ffi->clipboard, which plays the system's.
  std::string clipboard;

  // Modifiers are written in a fixed order, ctrl, shift, alt, meta, so expected texts must follow
  // it, as in "key ArrowLeft+shift+alt".
  bool onKeyDown(const ActionKey& key) override {
    std::string step = "key ";
    step += key.key;
    if (key.ctrl) step += "+ctrl";
    if (key.shift) step += "+shift";
    if (key.alt) step += "+alt";
    if (key.meta) step += "+meta";
    steps.push_back(step);
    return true;
  }
  bool executeCommand(std::string_view commandId, std::optional<std::string> pasteText) override {
    std::string step = "command ";
    step += commandId;
    // Quotes appear only when a text was passed, so a bare paste command means that none was
    // given, which differs from an empty text, written as "".
    if (pasteText) step += " \"" + *pasteText + "\"";
    steps.push_back(step);
    return true;
  }
  std::string clipboardText() override {
    // Reading is recorded too, so the tests can see that cut and copy run their command first and
    // read the text it left afterwards.
    steps.push_back("clipboard");
    return clipboard;
  }
};

// A code, the calls it must cause in order, and whether a read-only editor drops it.
struct ActionCase {
  int code;
  std::vector<std::string> steps;
  bool droppedWhenReadOnly;
};

TEST(EditorActions, EveryCodeDoesWhatItsNameSays) {
  const std::string a = "command editor.action.";
  // Codes run from 1 to 38 without gaps. Deleting a word takes two commands, a selection and then
  // a delete. Undo and redo count as changes when read-only, while copy and the selecting codes do
  // not.
  const std::vector<ActionCase> table = {
      {1, {"key ArrowLeft"}, false},
      {2, {"key ArrowRight"}, false},
      {3, {"key ArrowUp"}, false},
      {4, {"key ArrowDown"}, false},
      {5, {"key Home"}, false},
      {6, {"key End"}, false},
      {7, {a + "moveCursorToDocumentStart"}, false},
      {8, {a + "moveCursorToDocumentEnd"}, false},
      {9, {"key Enter"}, true},
      {10, {"key Backspace"}, true},
      {11, {"key Delete"}, true},
      {12, {"key Tab"}, true},
      {13, {"key ArrowLeft+alt"}, false},
      {14, {"key ArrowRight+alt"}, false},
      {15, {"key ArrowLeft+shift"}, false},
      {16, {"key ArrowRight+shift"}, false},
      {17, {"key ArrowUp+shift"}, false},
      {18, {"key ArrowDown+shift"}, false},
      {19, {"key Home+shift"}, false},
      {20, {"key End+shift"}, false},
      {21, {a + "selectAll"}, false},
      {22, {a + "cut", "clipboard"}, true},
      {23, {a + "copy", "clipboard"}, false},
      {24, {a + "paste"}, true},
      {25, {a + "undo"}, true},
      {26, {a + "redo"}, true},
      {27, {a + "selectWordLeft", a + "deleteLeft"}, true},
      {28, {"key PageUp"}, false},
      {29, {"key PageDown"}, false},
      {30, {"key Tab+shift"}, true},
      {31, {"key Escape"}, false},
      {32, {"key ArrowLeft+shift+alt"}, false},
      {33, {"key ArrowRight+shift+alt"}, false},
      {34, {a + "selectToDocumentStart"}, false},
      {35, {a + "selectToDocumentEnd"}, false},
      {36, {"key PageUp+shift"}, false},
      {37, {"key PageDown+shift"}, false},
      {38, {a + "selectWordRight", a + "deleteRight"}, true},
  };
  // One FFI serves the whole table, so the clipboard counts after the loop cover all codes
  // together.
  auto ffi = std::make_shared<native::NoOpFFI>();
  const NativeViewRef view{ffi, ffi->create(10, 10)};
  for (const ActionCase& c : table) {
    SCOPED_TRACE(c.code);
    // A new target for each code, so steps holds the calls of that code alone.
    RecordingTarget target;
    dispatchAction(target, view, c.code);
    EXPECT_EQ(target.steps, c.steps);
    EXPECT_EQ(droppedWhenReadOnly(c.code), c.droppedWhenReadOnly);
  }
  // Only cut and copy read the editor's clipboard, which is empty; only paste reads the system
  // clipboard, which holds nothing.
  EXPECT_TRUE(ffi->getCalls("copyToClipboard").empty());
  EXPECT_EQ(ffi->getCalls("clipboardText").size(), 1u);
}

TEST(EditorActions, CodesOutsideTheTableDoNothing) {
  auto ffi = std::make_shared<native::NoOpFFI>();
  const NativeViewRef view{ffi, ffi->create(10, 10)};
  // 0 and 39 lie just outside the table on either side. 1.5 would pass as 1 if it were cut down to
  // a whole number, and 1e300 fits no integer type, so the value has to be checked before it is
  // converted.
  for (const double code : {0.0, -1.0, 39.0, 1.5, 1e300}) {
    RecordingTarget target;
    dispatchAction(target, view, code);
    EXPECT_TRUE(target.steps.empty()) << code;
    // An unknown code gives a null binding, which a user of actionBinding has to check for.
    EXPECT_EQ(actionBinding(code), nullptr) << code;
    EXPECT_FALSE(droppedWhenReadOnly(code)) << code;
  }
}

TEST(EditorActions, CutAndCopyPutAClipboardTextThatIsNotEmptyOnThePasteboard) {
  auto ffi = std::make_shared<native::NoOpFFI>();
  const NativeViewRef view{ffi, ffi->create(10, 10)};
  RecordingTarget target;
  target.clipboard = "abc";
  dispatchAction(target, view, static_cast<double>(EditorAction::Copy));
  // With nothing to copy, the system clipboard keeps its text: the log below goes straight from
  // "abc" to the second cut.
  target.clipboard = "";
  dispatchAction(target, view, static_cast<double>(EditorAction::Cut));
  target.clipboard = "x\ny";
  dispatchAction(target, view, static_cast<double>(EditorAction::Cut));
  dispatchAction(target, NativeViewRef{}, static_cast<double>(EditorAction::Copy));  // no view
  // Two of the four actions reach the clipboard; the empty text and the missing view leave no
  // entry. The 1 is the view that create returned, and the log shows a line break as a backslash
  // and an n.
  EXPECT_EQ(ffi->log(), (std::vector<std::string>{"create(10, 10)", R"(copyToClipboard(1, "abc"))",
                                                  R"(copyToClipboard(1, "x\ny"))"}));
}

// Text copied in any program arrives: paste hands the system clipboard's text to the editor, its
// line breaks made "\n"; with nothing there the editor pastes its own copy.
TEST(EditorActions, PasteInsertsTheSystemClipboardsTextWhenItHoldsText) {
  auto ffi = std::make_shared<native::NoOpFFI>();
  const NativeViewRef view{ffi, ffi->create(10, 10)};
  const double paste = static_cast<double>(EditorAction::Paste);
  RecordingTarget target;
  // "\r\n" must become one line break, not two, and a lone "\r" becomes one as well.
  ffi->clipboard = "one\r\ntwo\rthree";
  dispatchAction(target, view, paste);
  // An empty system clipboard sends the command without a text, not with an empty one.
  ffi->clipboard = "";
  dispatchAction(target, view, paste);
  dispatchAction(target, NativeViewRef{}, paste);  // no view
  EXPECT_EQ(target.steps, (std::vector<std::string>{
                              "command editor.action.paste \"one\ntwo\nthree\"",
                              "command editor.action.paste", "command editor.action.paste"}));
  // What the editor copies is what the next paste finds there.
  target.clipboard = "copied";
  dispatchAction(target, view, static_cast<double>(EditorAction::Copy));
  dispatchAction(target, view, paste);
  EXPECT_EQ(target.steps.back(), "command editor.action.paste \"copied\"");
}

// The filter a native view asks while a key is delivered: the view model's bindings, Control and
// Command both standing for "mod"; what it declines stays the application's.
TEST(EditorActions, TheHostTakesTheKeysTheViewModelBinds) {
  using native_view::EditorKey;
  using native_view::key_action;
  // A named key leaves the character at 0 and travels in the action.
  const auto named = [](EditorKey key, std::int32_t modifiers) {
    return native_view::EditorEvent{0, 0, 6, 0, key_action(key, modifiers)};
  };
  // A character key is the reverse: the code goes in the character field, and the action holds no
  // key, only the modifiers.
  const auto character = [](char c, std::int32_t modifiers) {
    return native_view::EditorEvent{0, 0, 6, static_cast<std::uint32_t>(c),
                                    key_action(EditorKey::None, modifiers)};
  };
  constexpr std::int32_t ctrl = native_view::KeyControl;
  constexpr std::int32_t shift = native_view::KeyShift;
  constexpr std::int32_t alt = native_view::KeyAlt;
  constexpr std::int32_t meta = native_view::KeyMeta;
  // The two answers are independent: Ctrl+D is taken but not dropped, Shift+Tab is both. The pairs
  // for l and [ differ only in Shift, so a match that ignored it would take the plain Ctrl key
  // too.
  const struct {
    native_view::EditorEvent key;
    bool taken;
    bool droppedWhenReadOnly;
  } cases[] = {
      {character('d', ctrl), true, false},
      {character('d', meta), true, false},
      {character('l', ctrl | shift), true, false},
      {character('l', ctrl), false, false},
      {character('[', ctrl | shift), true, false},
      {character('[', ctrl), false, false},
      {named(EditorKey::ArrowUp, ctrl | alt), true, false},
      {character('f', ctrl), true, false},
      {character('g', ctrl | shift), true, false},
      {named(EditorKey::Tab, shift), true, true},
      {named(EditorKey::Escape, 0), true, false},
      {character('v', ctrl | shift), true, true},
      {character('c', ctrl | shift), true, false},
      {character('q', ctrl), false, false},
      {character('w', ctrl), false, false},
  };
  for (const auto& c : cases) {
    const std::optional<ActionKey> key = native_view::key_press_of(c.key.character, c.key.action);
    // Stops here if the event gives no key, since the lines below read through the optional.
    ASSERT_TRUE(key);
    SCOPED_TRACE(key->key + (key->ctrl ? "+ctrl" : "") + (key->shift ? "+shift" : ""));
    EXPECT_EQ(hostTakesKey(c.key), c.taken);
    EXPECT_EQ(keyDroppedWhenReadOnly(*key), c.droppedWhenReadOnly);
  }
  // An event with action 99 and no character is declined.
  EXPECT_FALSE(hostTakesKey({0, 0, 6, 0, 99}));
}

// A key goes to the view model's bindings, except cut, copy and paste, which meet the system
// clipboard as their actions do.
TEST(EditorActions, KeysGoToTheBindingsAndClipboardKeysMeetTheSystemClipboard) {
  auto ffi = std::make_shared<native::NoOpFFI>();
  const NativeViewRef view{ffi, ffi->create(10, 10)};
  RecordingTarget target;
  target.clipboard = "mine";
  ffi->clipboard = "theirs";
  // The first flag is Control, as the recorded "key d+ctrl" shows. This key passes through
  // unchanged.
  dispatchKey(target, view, {"d", true, false, false, false});
  // Pastes before the copy below replaces the system's text, so it still finds "theirs".
  dispatchKey(target, view, {"v", true, true, false, false});
  // Control is not set here, yet the press still counts as copy.
  dispatchKey(target, view, {"c", false, true, false, true});
  // Paste and copy leave no "key" step: they are turned into commands before the bindings see
  // them.
  EXPECT_EQ(target.steps,
            (std::vector<std::string>{"key d+ctrl", "command editor.action.paste \"theirs\"",
                                      "command editor.action.copy", "clipboard"}));
  EXPECT_EQ(ffi->clipboard, "mine");
}

}  // namespace
}  // namespace zanfo::editor::zorva
