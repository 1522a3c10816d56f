// The editor component against the call recorder: what it starts with, what its operations send
// to its view, and what disposing it releases.
#include "editor/zorva/editor_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "editor/view_model/direct_tokenizer_state.h"
#include "editor/view_model/theme.h"
#include "editor/zorva/exported_functions.h"
#include "tests/editor/support/cursor_text.h"
#include "tests/editor/zorva/editor_host_fixture.h"

namespace zanfo::editor::zorva::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Shows text and cursors in one string so a test can compare both at once: a bar stands for the
// caret and angle brackets enclose a selection, as in "<a>|bc" after Shift-ArrowRight from the
// start of "abc".
std::string marked(Editor& editor) {
  return editor::testing::printCursorText(editor.document().buffer, editor.viewModel().cursors());
}

using EditorComponent = EditorHost;

TEST_F(EditorComponent, WithoutOptionsAnEmptyDarkTypescriptEditorInMenlo14) {
  // Built directly rather than through make, which would fill in options.ffi. The editor dies at
  // the end of the lambda, so its destroy call falls inside the recorded span.
  const auto calls = callsOf([&] { Editor editor(800, 600); });
  // The module's interface serves an editor given none: the recorder saw the whole life.
  EXPECT_THAT(calls, Contains("create(800, 600)"));
  EXPECT_THAT(calls, Contains("destroy(1)"));

  auto editor = make();
  EXPECT_EQ(editor->content(), "");
  EXPECT_EQ(editor->document().languageId, "typescript");
  EXPECT_EQ(editor->viewModel().theme().background, darkTheme().background);
  EXPECT_EQ(editor->coordinator().config().fontFamily, "Menlo");
  EXPECT_EQ(editor->coordinator().config().fontSize, 14);
  // The line height is one and a half times the font size: 14 * 1.5 = 21.
  EXPECT_EQ(lineHeightOf(editor->viewModel()), 21);
  EXPECT_FALSE(editor->isReadOnly());
  EXPECT_EQ(editor->editorSlot(), 0);
  EXPECT_EQ(editorModuleState().lastNativeView, editor->view());
  EXPECT_EQ(editorModuleState().lastDocumentText, "");
  EXPECT_EQ(editorModuleState().moduleCharWidth, 8);  // the recorder's width of "M"
}

TEST_F(EditorComponent, TheViewIsSetUpInOrderWithoutDrawingTheTextDirectly) {
  EditorOptions options;
  options.content = "a\nb";
  options.readOnly = true;
  auto editor = make(options);
  std::vector<std::string> setUp;
  // Frames are drawn in the middle of the set-up, so their calls are dropped by prefix to leave
  // the set-up calls in their own order. A new kind of call inside a frame would need its prefix
  // here too.
  for (const std::string& call : ffi->log()) {
    if (!call.starts_with("beginFrame") && !call.starts_with("cacheLine") &&
        !call.starts_with("setViewport") && !call.starts_with("setCursor") &&
        !call.starts_with("beginSelections") && !call.starts_with("endFrame")) {
      setUp.push_back(call);
    }
  }
  EXPECT_THAT(setUp, ElementsAre("create(800, 600)", "setWakeHandler(1)", "measureText(1, \"M\")",
                                 "setGutterWidth(1, 52)", "isIos()", "setTsMode(1, 1)",
                                 "setKeyFilter(1)", "setReadOnly(1, 1)"));
  EXPECT_THAT(logOf("renderLine"), IsEmpty());
  // Nothing here reads the text back, so no copy of it is kept.
  EXPECT_EQ(editorModuleState().lastDocumentText, "");
}

// The document is held once: its buffer has the very bytes the options brought.
TEST_F(EditorComponent, TheBufferTakesTheOptionsContentOver) {
  std::string text = "{\n  \"a\": 1\n}";
  // The twelve characters could fit inside the string object itself, where a move copies them to a
  // new address. The large capacity puts them on the heap, so a move hands over the same pointer
  // and the address check below means something.
  text.reserve(64 * 1024);
  const char* const bytes = text.data();
  EditorOptions options;
  options.content = std::move(text);
  // make takes its options by value, so they have to be moved in; passing them as an lvalue would
  // copy the text and the addresses would differ.
  auto editor = make(std::move(options));
  EXPECT_EQ(editor->document().buffer.getText().data(), bytes);
  EXPECT_EQ(editor->content(), "{\n  \"a\": 1\n}");
}

TEST_F(EditorComponent, OnTheTouchPlatformTheTextIsAlsoDrawnDirectly) {
  // Must be set before make, because the editor asks isIos() while it is being created.
  ffi->iosAnswer = 1;
  EditorOptions options;
  options.content = "a\nbc\n";
  auto editor = make(options);
  EXPECT_EQ(editorModuleState().isIOSPlatform, 1);
  // The last argument is the line's top, (line - 1) * 21, giving 0, 21 and 42. The newline at the
  // end of the text opens a third, empty line, which is drawn as well.
  EXPECT_THAT(logOf("renderLine"), ElementsAre("renderLine(1, 1, \"a\", \"[]\", 0)",
                                               "renderLine(1, 2, \"bc\", \"[]\", 21)",
                                               "renderLine(1, 3, \"\", \"[]\", 42)"));
  // The touch platform reads the text it shows back, so it keeps it.
  EXPECT_EQ(editorModuleState().lastDocumentText, "a\nbc\n");
  // The kept copy follows later replacements too, not just the text given at creation.
  editor->setContent("x");
  EXPECT_EQ(editorModuleState().lastDocumentText, "x");
}

// One option changed by set on otherwise default options, followed by what the finished editor
// must report. Fields that the case does not touch hold the defaults, so a setting that leaks into
// another is caught.
struct OptionsCase {
  std::string name;
  std::function<void(EditorOptions&)> set;
  double fontSize;
  std::string fontFamily;
  bool light;
  bool readOnly;
  std::string language;
};

TEST_F(EditorComponent, AbsentOrEmptyOptionsTakeTheirDefaults) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A font size that is zero, negative or NaN falls back to 14, and an empty family or language
  // counts as absent. The theme is compared exactly: "light" gives the light theme, while "Light"
  // stays dark.
  const std::vector<OptionsCase> table = {
      {"size 13", [](auto& o) { o.fontSize = 13; }, 13, "Menlo", false, false, "typescript"},
      {"size 0", [](auto& o) { o.fontSize = 0; }, 14, "Menlo", false, false, "typescript"},
      {"size NaN", [=](auto& o) { o.fontSize = nan; }, 14, "Menlo", false, false, "typescript"},
      {"size -3", [](auto& o) { o.fontSize = -3; }, 14, "Menlo", false, false, "typescript"},
      {"family", [](auto& o) { o.fontFamily = "Rubik"; }, 14, "Rubik", false, false, "typescript"},
      {"no family", [](auto& o) { o.fontFamily = ""; }, 14, "Menlo", false, false, "typescript"},
      {"light", [](auto& o) { o.theme = "light"; }, 14, "Menlo", true, false, "typescript"},
      {"Light", [](auto& o) { o.theme = "Light"; }, 14, "Menlo", false, false, "typescript"},
      {"dark", [](auto& o) { o.theme = "dark"; }, 14, "Menlo", false, false, "typescript"},
      {"read-only", [](auto& o) { o.readOnly = true; }, 14, "Menlo", false, true, "typescript"},
      {"editable", [](auto& o) { o.readOnly = false; }, 14, "Menlo", false, false, "typescript"},
      {"json", [](auto& o) { o.language = "json"; }, 14, "Menlo", false, false, "json"},
      {"no language", [](auto& o) { o.language = ""; }, 14, "Menlo", false, false, "typescript"},
  };
  for (const OptionsCase& c : table) {
    SCOPED_TRACE(c.name);
    EditorOptions options;
    c.set(options);
    // Empties the log so that the setReadOnly count below belongs to this case's editor alone.
    ffi->reset();
    auto editor = make(options);
    EXPECT_EQ(editor->coordinator().config().fontSize, c.fontSize);
    EXPECT_EQ(editor->coordinator().config().fontFamily, c.fontFamily);
    // One line height: the view model's follows the font, and the frames use it.
    EXPECT_EQ(lineHeightOf(editor->viewModel()), c.fontSize * 1.5);
    EXPECT_EQ(editor->viewModel().theme().background,
              (c.light ? lightTheme() : darkTheme()).background);
    // The token colours follow the editor's theme from its first frame.
    EXPECT_EQ(directTokenizerState().directTokenColors,
              c.light ? lightDirectPalette() : darkDirectPalette());
    EXPECT_EQ(editor->isReadOnly(), c.readOnly);
    // The view is told about read-only just when the option is true; an editable editor sends no
    // setReadOnly at creation.
    EXPECT_EQ(logOf("setReadOnly").size(), c.readOnly ? 1u : 0u);
    EXPECT_EQ(editor->document().languageId, c.language);
    EXPECT_EQ(directTokenizerState().directLanguage, c.language);
  }
}

TEST_F(EditorComponent, OnlyThemeModeOneGivesTheLightTokenColours) {
  auto editor = make();
  // Mode 1 comes first, so the following 0 has to switch back from light to dark. The value 0.5
  // shows that the mode is compared as it is, without being rounded up to 1.
  for (const double mode : {1.0, 0.0, 2.0, -1.0, 0.5}) {
    SCOPED_TRACE(mode);
    const auto calls = callsOf([&] { editor->setThemeMode(mode); });
    EXPECT_EQ(directTokenizerState().directTokenColors,
              mode == 1 ? lightDirectPalette() : darkDirectPalette());
    // The view forgets its lines and the next frame sends every line in the new colours.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "clearLineCache(1)");
    EXPECT_EQ(calls[1], "invalidate(1)");
    EXPECT_THAT(calls, Contains("cacheLine(1, 1, \"\", \"\")"));
  }
}

// A text, the number of lines it makes and the exact cacheLine calls expected for it. A trailing
// newline opens one more line, so "a\nb\n" counts 3, and an empty text still has one line.
struct ContentCase {
  std::string text;
  std::int64_t lineCount;
  std::vector<std::string> lines;
};

TEST_F(EditorComponent, SetContentReplacesTheTextScrollsToTheTopAndPutsTheCursorAtTheStart) {
  const std::vector<ContentCase> table = {
      {"", 1, {"cacheLine(1, 1, \"\", \"\")"}},
      {"x", 1, {"cacheLine(1, 1, \"x\", \"0,1,9cdcfe,0|\")"}},
      {"a\nb\n",
       3,
       {"cacheLine(1, 1, \"a\", \"0,1,9cdcfe,0|\")", "cacheLine(1, 2, \"b\", \"0,1,9cdcfe,0|\")",
        "cacheLine(1, 3, \"\", \"\")"}},
  };
  EditorOptions options;
  // One hundred newlines make 101 lines of 21 px, 2121 px in all, well over the 600 px height, so
  // the first case starts from a view that can really be scrolled by 300.
  options.content = std::string(100, '\n');
  auto editor = make(options);
  editor->viewModel().onTextInput("old");
  for (const ContentCase& c : table) {
    SCOPED_TRACE(c.text);
    editor->viewModel().viewport.scroll.scrollTo(300);
    const auto calls = callsOf([&] { editor->setContent(c.text); });
    EXPECT_EQ(editor->content(), c.text);
    EXPECT_EQ(editor->viewModel().viewport.totalLines(), c.lineCount);
    EXPECT_EQ(editor->viewModel().viewport.scroll.scrollTop(), 0);
    EXPECT_EQ(marked(*editor).find('|'), 0u);
    EXPECT_EQ(editorModuleState().lastDocumentText, "");  // read back on the touch platform only
    // The view's line cache is emptied first, and the change's frame sends every line.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "clearLineCache(1)");
    std::vector<std::string> sent;
    for (const std::string& call : calls) {
      if (call.starts_with("cacheLine")) sent.push_back(call);
    }
    EXPECT_EQ(sent, c.lines);
    EXPECT_THAT(calls, Not(Contains(::testing::StartsWith("renderLine"))));
    // The fast path's cursor stays until the view model next moves it.
    EXPECT_EQ(editor->getCursorLine(), 0);
    // Still the column reached by typing "old": replacing the text puts the view model's cursor at
    // the start but leaves this one alone, in each round of the loop.
    EXPECT_EQ(editor->getCursorColumn(), 3);
  }
}

// A text and its fence map, one letter per line, telling whether the line begins inside a fence.
// An opening line is therefore N and its closing line F: for "```js", "x", "```", "y" the map is
// NFFN.
struct FenceCase {
  std::string text;
  std::string fences;
};

TEST_F(EditorComponent, MarkdownContentMarksTheLinesInsideFences) {
  // The further rows show that a fence may be indented by three spaces, that two backticks open
  // nothing, and that a fence left open runs to the end of the text.
  const std::vector<FenceCase> table = {
      {"```js\nx\n```\ny", "NFFN"},
      {"   ```\nx\n   ```\n", "NFFN"},
      {"``\nx", "NN"},
      {"a\n```\nb", "NNF"},
  };
  auto editor = make();
  // Setting the language on the living editor is what turns the fence map on; naming markdown in
  // the options does not, as the next test shows.
  editor->setLanguage("markdown");
  EXPECT_TRUE(directTokenizerState().markdownOn());
  for (const FenceCase& c : table) {
    SCOPED_TRACE(c.text);
    editor->setContent(c.text);
    EXPECT_EQ(directTokenizerState().directFenceCache, c.fences);
  }
  editor->setLanguage("json");
  EXPECT_FALSE(directTokenizerState().markdownOn());
  EXPECT_EQ(directTokenizerState().directLanguage, "json");
}

TEST_F(EditorComponent, AnEditorCreatedAsMarkdownBuildsNoFenceMapUntilItsLanguageIsSet) {
  EditorOptions options;
  options.language = "markdown";
  auto editor = make(options);
  // With markdown on, this text would give NFF; the empty map shows that none was built.
  editor->setContent("```\nx\n```");
  EXPECT_EQ(directTokenizerState().directFenceCache, "");
  EXPECT_FALSE(directTokenizerState().markdownOn());
}

TEST_F(EditorComponent, AChangeListenerReplacesTheCoordinatorsRendering) {
  auto editor = make();
  int changes = 0;
  // The returned function ends the subscription. It is kept here because the test goes on to check
  // that typing no longer reaches the listener.
  const auto unsubscribe = editor->onChange([&] { ++changes; });
  // While a listener is registered, typing changes the text and calls the listener but sends the
  // view nothing; drawing is then left to an explicit render or a tick.
  EXPECT_THAT(callsOf([&] { editor->onTextInput("x"); }), IsEmpty());
  EXPECT_EQ(changes, 1);
  unsubscribe();
  editor->onTextInput("y");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(editor->content(), "xy");
  // An explicit render still draws, and so does the tick after the text is replaced.
  EXPECT_THAT(callsOf([&] { editor->render(); }),
              Contains("cacheLine(1, 1, \"xy\", \"0,2,9cdcfe,0|\")"));
  editor->onChange([&] { ++changes; });
  // Runs what is already due, so that the frame seen at the later tick can be put down to
  // setContent.
  tick();
  // The replacement draws no frame at once when a listener is registered; the new line reaches the
  // view at the tick that follows.
  EXPECT_THAT(callsOf([&] { editor->setContent("z"); }), Not(Contains("beginFrame(1)")));
  EXPECT_THAT(callsOf([&] { tick(); }), Contains("cacheLine(1, 1, \"z\", \"0,1,9cdcfe,0|\")"));
}

TEST_F(EditorComponent, TheContentReadForSavingIncludesEveryKeyAlreadyQueued) {
  using native_view::EditorEvent;
  using native_view::EditorEventType;
  // A read-only editor must empty the queue as well, but without taking the characters into its
  // text.
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly);
    EditorOptions options;
    options.content = "{}";
    options.readOnly = readOnly;
    auto editor = make(options);
    const KoltEditorHandle h = editor->nativeHandle();
    for (const char c : std::string("ab")) {
      // The event goes into the view's own queue, past the editor, which learns of it when it next
      // drains that queue. Reading the content has to do this itself, or text typed just before a
      // save would be missing.
      ffi->queueEvent(h, EditorEvent{.type = static_cast<std::int32_t>(EditorEventType::TextInput),
                                     .character = static_cast<std::uint32_t>(c)});
    }
    // The cursor of a new editor is at the start, so the two characters go before the braces in
    // the order they were queued.
    EXPECT_EQ(editor->content(), readOnly ? "{}" : "ab{}");
    EXPECT_TRUE(ffi->view(h).events.empty());  // drained once: a tick does not type them again
    tick();
    EXPECT_EQ(editor->getContent(), readOnly ? "{}" : "ab{}");
  }
}

// A key with its modifiers and the state afterwards in the notation of marked. Every case starts
// from a new editor holding "abc\nde" with its cursor at the start.
struct KeyCase {
  std::string key;
  std::optional<KeyModifiers> modifiers;
  std::string after;
};

TEST_F(EditorComponent, KeysReachTheViewModelWithOnlyTheModifiersGiven) {
  // A modifier explicitly set to false acts like one that is absent: ArrowDown with meta false
  // moves one line down, whereas with ctrl true it goes to the end of the document.
  const std::vector<KeyCase> table = {
      {"ArrowRight", std::nullopt, "a|bc\nde"},
      {"ArrowRight", KeyModifiers{.shift = true}, "<a>|bc\nde"},
      {"End", std::nullopt, "abc|\nde"},
      {"ArrowDown", KeyModifiers{.ctrl = true}, "abc\nde|"},
      {"ArrowDown", KeyModifiers{.meta = false}, "abc\n|de"},
  };
  for (const KeyCase& c : table) {
    SCOPED_TRACE(c.key);
    EditorOptions options;
    options.content = "abc\nde";
    auto editor = make(options);
    EXPECT_TRUE(editor->onKeyDown(c.key, c.modifiers));
    EXPECT_EQ(marked(*editor), c.after);
  }
}

// An editor operation and the one call it must send. The same table runs twice, before and after
// dispose, so a new row is checked for both.
struct PassCase {
  std::string name;
  std::function<void(Editor&)> call;
  std::string sent;
};

TEST_F(EditorComponent, MarkersOverlaysAndColoursGoToTheViewUnchanged) {
  // Values pass through without clamping, as the gutter colour 2, -1, 0 shows; the view's handle
  // is put in front. The read-only row must stay last, since the check after the loop expects the
  // editor to be read-only.
  const std::vector<PassCase> table = {
      {"decorations", [](Editor& e) { e.pushDecorations("[1]"); }, "renderDecorations(1, \"[1]\")"},
      {"find", [](Editor& e) { e.setFindHighlights("[]"); }, "setFindHighlights(1, \"[]\")"},
      {"no find", [](Editor& e) { e.clearFindHighlights(); }, "clearFindHighlights(1)"},
      {"diagnostics", [](Editor& e) { e.setLineDiagnostics("2:e:x"); },
       "setLineDiagnostics(1, \"2:e:x\")"},
      {"no diagnostics", [](Editor& e) { e.clearDiagnostics(); }, "clearDiagnostics(1)"},
      {"breakpoints", [](Editor& e) { e.setBreakpoints("3"); }, "setBreakpoints(1, \"3\")"},
      {"folds", [](Editor& e) { e.setFoldRanges("1:4:0"); }, "setFoldRanges(1, \"1:4:0\")"},
      {"line bg", [](Editor& e) { e.setLineBackground(2, 0.1, 0.2, 0.3, 0.4); },
       "setLineBackground(1, 2, 0.1, 0.2, 0.3, 0.4)"},
      {"no line bg", [](Editor& e) { e.clearLineBackgrounds(); }, "clearLineBackgrounds(1)"},
      {"bg", [](Editor& e) { e.setBgColor(0.1, 0.2, 0.3); }, "setBgColor(1, 0.1, 0.2, 0.3)"},
      {"fg", [](Editor& e) { e.setFgColor(0.4, 0.5, 0.6); }, "setFgColor(1, 0.4, 0.5, 0.6)"},
      {"gutter fg", [](Editor& e) { e.setGutterFgColor(2, -1, 0); },
       "setGutterFgColor(1, 2, -1, 0)"},
      {"selection", [](Editor& e) { e.setSelectionColor(1, 0.624, 0.11, 0.2); },
       "setSelectionColor(1, 1, 0.624, 0.11, 0.2)"},
      {"cursor", [](Editor& e) { e.setCursorColor(1, 1, 1); }, "setCursorColor(1, 1, 1, 1)"},
      {"editable", [](Editor& e) { e.setReadOnly(false); }, "setReadOnly(1, 0)"},
      {"read-only", [](Editor& e) { e.setReadOnly(true); }, "setReadOnly(1, 1)"},
  };
  auto editor = make();
  for (const PassCase& c : table) {
    SCOPED_TRACE(c.name);
    // An exact match: the operation sends its single call and draws no frame along with it.
    EXPECT_THAT(callsOf([&] { c.call(*editor); }), ElementsAre(c.sent));
  }
  EXPECT_TRUE(editor->isReadOnly());

  editor->dispose();
  for (const PassCase& c : table) {
    SCOPED_TRACE(c.name + " after dispose");
    EXPECT_THAT(callsOf([&] { c.call(*editor); }), IsEmpty());
  }
}

TEST_F(EditorComponent, ResizeAndFontChangeTheGeometryTheViewModelUses) {
  auto editor = make();
  editor->onResize(1000, 500);
  EXPECT_EQ(editor->width(), 1000);
  EXPECT_EQ(editor->height(), 500);
  EXPECT_EQ(editor->viewModel().viewport.heightPx(), 500);

  const auto calls = callsOf([&] { editor->setFont("Rubik", 20); });
  const auto font = std::find(calls.begin(), calls.end(), "setFont(1, \"Rubik\", 20)");
  // Has to stop the test here, because the next check dereferences the iterator.
  ASSERT_NE(font, calls.end());
  // The character width depends on the font, so it is measured right after the new font is set and
  // before the frames that use it.
  EXPECT_EQ(*std::next(font), "measureText(1, \"M\")");
  // The frames after the font change send every line again, 30 px apart.
  EXPECT_THAT(std::vector<std::string>(font, calls.end()),
              Contains("setViewport(1, 1, 1, 0, 1, 30)"));
  EXPECT_EQ(calls.back(), "endFrame(1)");
  // The new size gives 20 * 1.5 = 30, while the width stays 8 because the recorder answers the
  // same for each font.
  EXPECT_EQ(lineHeightOf(editor->viewModel()), 30);
  EXPECT_EQ(editor->viewModel().getCharWidth(), 8);
}

TEST_F(EditorComponent, DisposeReleasesTheSlotTheViewAndEveryHandleOnce) {
  // The older editor has view 1 and slot 0, so the calls of the newer one can be told apart by the
  // number 2.
  auto older = make();
  auto editor = make();
  EXPECT_EQ(editorModuleState().pollTimerStarted, 1);
  const auto calls = callsOf([&] {
    editor->dispose();
    editor->dispose();  // the second call changes nothing
  });
  EXPECT_THAT(calls, ElementsAre("destroy(2)"));
  EXPECT_TRUE(editor->isDisposed());
  EXPECT_EQ(editor->editorSlot(), -1);
  EXPECT_EQ(editor->nativeHandle(), KoltEditorHandle::None);
  EXPECT_FALSE(editorModuleState().lastNativeView.isSet());  // no module state names the view
  // The widget is made from the newest view recorded in the module state; with that cleared there
  // is nothing to make it from, although the older editor still lives.
  EXPECT_EQ(createEditorZorvaWidget(), nullptr);
  // Nothing reaches the destroyed view, and the text stays readable.
  EXPECT_THAT(callsOf([&] {
                editor->setContent("x");
                editor->setThemeMode(1);
                editor->setLanguage("json");
                editor->setFont("Menlo", 20);
                editor->onTextInput("y");
                editor->render();
                editor->attachToView(nullptr);
                editor->flushEvents();
                // Neither the "x" set nor the "y" typed after dispose was taken up, so the text is
                // what it was before.
                EXPECT_EQ(editor->content(), "");
              }),
              IsEmpty());

  // The older editor lives on; its destructor disposes it, and no editor keeps the interval.
  EXPECT_EQ(older->editorSlot(), 0);
  // The slot and view of the older editor were untouched by the other's dispose, so its destructor
  // sends its own destroy call.
  EXPECT_THAT(callsOf([&] { older.reset(); }), ElementsAre("destroy(1)"));
  EXPECT_EQ(timers->runningCount(), 0);
}

TEST_F(EditorComponent, EditorsBeyondThreeArePolledOnceAnEarlierOneIsDisposed) {
  std::vector<std::unique_ptr<Editor>> editors;
  for (int i = 0; i < 5; ++i)
    editors.push_back(make());
  std::vector<int> slots;
  for (const auto& editor : editors)
    slots.push_back(editor->editorSlot());
  // There are three polling slots, given out in order of creation; -1 marks an editor that has
  // none.
  EXPECT_THAT(slots, ElementsAre(0, 1, 2, -1, -1));

  editors[1]->dispose();
  // The freed slot 1 goes to the editor that has waited longest, the fourth; the fifth goes on
  // waiting.
  EXPECT_EQ(editors[3]->editorSlot(), 1);
  EXPECT_EQ(editors[4]->editorSlot(), -1);
  // Destroys the disposed editor, the ones with slots and the one that may still be waiting, after
  // which no slot is in use and the timer has stopped.
  editors.clear();
  EXPECT_EQ(editorModuleState().pollSlots.activeEditorCount(), 0);
  EXPECT_EQ(timers->runningCount(), 0);
}

TEST_F(EditorComponent, TheWidgetOfAnyEditorIsTheNewestEditorsView) {
  auto older = make();
  auto newer = make();
  // The widget comes from the view the module recorded last, whichever editor is asked, while
  // attachToView uses the editor's own view, here number 1.
  EXPECT_THAT(callsOf([&] { older->createZorvaWidget(); }), ElementsAre("nsview(2)"));
  EXPECT_THAT(callsOf([&] { older->attachToView(nullptr); }), ElementsAre("attachToView(1, null)"));
}

}  // namespace
}  // namespace zanfo::editor::zorva::testing
