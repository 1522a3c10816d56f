// Keys typed beside folds: the folds follow the text as they always did (a fold whose first line
// no longer opens a block goes; the others keep their lines), and a key costs what it costs
// without a fold: it asks the engine about the folds' own first lines, never for every block of
// the text again.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/view_model/editor_view_model.h"
#include "tests/editor/support/cursor_text.h"

namespace zanfo::editor::testing {
namespace {

using Lines = std::set<std::int64_t>;

// The keyword engine, counting how often it searched the whole text for blocks and how often it
// was asked whether one line starts a block.
class CountingEngine final : public SyntaxEngine {
 public:
  void setLanguage(std::string_view id) override { _engine.setLanguage(id); }
  bool parse(const TextBuffer& buffer) override { return _engine.parse(buffer); }
  std::vector<LineToken> getLineTokens(const TextBuffer& buffer, std::int64_t line,
                                       const EditorTheme& theme) override {
    return _engine.getLineTokens(buffer, line, theme);
  }
  std::vector<FoldRange> getFoldRanges(const TextBuffer& buffer) const override {
    ++wholeTextSearches;
    return _engine.getFoldRanges(buffer);
  }
  bool startsFoldRange(const TextBuffer& buffer, std::int64_t line) const override {
    ++lineQuestions;
    return _engine.startsFoldRange(buffer, line);
  }
  std::optional<std::int64_t> findMatchingBracket(const TextBuffer& buffer,
                                                  std::int64_t offset) const override {
    return _engine.findMatchingBracket(buffer, offset);
  }
  const std::vector<std::string>& getSupportedLanguages() const override {
    return _engine.getSupportedLanguages();
  }
  bool hasLanguage(std::string_view id) const override { return _engine.hasLanguage(id); }

  mutable int wholeTextSearches = 0;
  mutable int lineQuestions = 0;

 private:
  KeywordSyntaxEngine _engine;
};

struct TypedKey {
  std::string command;
  std::string typed;  // the text of editor.action.type
};

const TypedKey typeX{"editor.action.type", "x"};
const TypedKey enter{"editor.action.insertLineAfter", ""};
const TypedKey backspace{"editor.action.deleteLeft", ""};

// line 0 "{", 1 "b": {, 2 "c": 1, 3 }, 4 "e": {, 5 "f": 2, 6 }, 7 }
const std::string twoBlocks = "{\n  \"b\": {\n    \"c\": 1\n  },\n  \"e\": {\n    \"f\": 2\n  }\n}";

struct FoldTypingCase {
  const char* name;
  // The text with the cursor where the keys are typed.
  std::string before;
  // Folded, in this order, before the keys.
  std::vector<std::int64_t> folds;
  std::vector<TypedKey> keys;
  std::string after;
  Lines hidden;
};

// Puts a mark for the cursor at the offset of the text.
std::string withCursorAt(const std::string& text, std::size_t offset) {
  return text.substr(0, offset) + "|" + text.substr(offset);
}

std::size_t offsetAfter(const std::string& text, const std::string& piece) {
  return text.find(piece) + piece.size();
}

TEST(FoldsWhileTyping, FoldsFollowTheTextAsBeforeAndOnlyTheirFirstLinesAreAsked) {
  const std::string endOfB = "\"b\": {";
  const std::string endOfC = "\"c\": 1\n  },";
  const std::vector<FoldTypingCase> cases = {
      {"a key on a line above the folds",
       withCursorAt(twoBlocks, 1),
       {1, 4},
       {typeX, typeX, backspace},
       withCursorAt(twoBlocks, 1).insert(1, "x"),
       {2, 5}},
      {"a key between two folds",
       withCursorAt(twoBlocks, offsetAfter(twoBlocks, endOfC)),
       {1, 4},
       {typeX},
       withCursorAt(twoBlocks, offsetAfter(twoBlocks, endOfC))
           .insert(offsetAfter(twoBlocks, endOfC), "x"),
       {2, 5}},
      {"a key that keeps the fold's first line an opener",
       withCursorAt(twoBlocks, offsetAfter(twoBlocks, "{\n  ")),
       {1},
       {typeX},
       withCursorAt(twoBlocks, offsetAfter(twoBlocks, "{\n  "))
           .insert(offsetAfter(twoBlocks, "{\n  "), "x"),
       {2}},
      {"a key after the opener: that fold goes, the other stays",
       withCursorAt(twoBlocks, offsetAfter(twoBlocks, endOfB)),
       {1, 4},
       {typeX},
       withCursorAt(twoBlocks, offsetAfter(twoBlocks, endOfB))
           .insert(offsetAfter(twoBlocks, endOfB), "x"),
       {5}},
      {"a line put above the folds: they keep their line numbers, which open no block now",
       withCursorAt(twoBlocks, 1),
       {1, 4},
       {enter},
       "{\n  |\n  \"b\": {\n    \"c\": 1\n  },\n  \"e\": {\n    \"f\": 2\n  }\n}",
       {}},
      {"a line put below the folds leaves them",
       withCursorAt(twoBlocks, twoBlocks.size() - 2),
       {1, 4},
       {enter, typeX},
       twoBlocks.substr(0, twoBlocks.size() - 2) + "\n  x|\n}",
       {2, 5}},
  };
  for (const FoldTypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    CursorText parsed = parseCursorText(c.before);
    auto engine = std::make_shared<CountingEngine>();
    EditorDocument document("doc.json", parsed.text);
    EditorViewModel vm(document, std::nullopt, engine);
    vm.setZorvaMode(true);
    for (const std::int64_t line : c.folds) {
      vm.cursorManager.reset(line, 0);
      ASSERT_TRUE(vm.executeCommand("editor.action.fold"));
    }
    vm.cursorManager.setCursors(std::move(parsed.cursors));
    vm._syncZorvaCursor();
    engine->wholeTextSearches = 0;
    engine->lineQuestions = 0;

    for (const TypedKey& key : c.keys) {
      if (key.typed.empty()) {
        vm.executeCommand(key.command);
      } else {
        vm.executeCommand(key.command, CommandArgs{key.typed, {}, {}, {}});
      }
    }
    EXPECT_EQ(printCursorText(document.buffer, vm.cursorManager.cursors()), c.after);
    EXPECT_EQ(vm.viewport.hiddenLines(), c.hidden);
    EXPECT_EQ(engine->wholeTextSearches, 0) << "no key searches the whole text for blocks";
    EXPECT_LE(engine->lineQuestions, static_cast<int>(c.keys.size() * c.folds.size()));
  }
}

// However long the fold, a key beside it asks one question per fold: none of its lines is
// visited.
TEST(FoldsWhileTyping, AKeyBesideAFoldOfManyLinesAsksOnlyAboutItsFirstLine) {
  std::string text = "\n{\n";
  for (int line = 0; line < 20000; ++line)
    text += "  \"k" + std::to_string(line) + "\": " + std::to_string(line) + ",\n";
  text += "  \"end\": 0\n}";
  auto engine = std::make_shared<CountingEngine>();
  EditorDocument document("doc.json", text);
  EditorViewModel vm(document, std::nullopt, engine);
  vm.setZorvaMode(true);
  vm.cursorManager.reset(1, 0);
  ASSERT_TRUE(vm.executeCommand("editor.action.fold"));
  ASSERT_EQ(vm.viewport.hiddenLines().size(), 20001u);
  vm.cursorManager.reset(0, 0);
  vm._syncZorvaCursor();
  engine->wholeTextSearches = 0;
  engine->lineQuestions = 0;
  for (int key = 0; key < 50; ++key) {
    vm.executeCommand("editor.action.type", CommandArgs{"x", {}, {}, {}});
    vm.executeCommand("editor.action.deleteLeft");
  }
  EXPECT_EQ(engine->wholeTextSearches, 0);
  EXPECT_EQ(engine->lineQuestions, 100);
  EXPECT_EQ(vm.viewport.hiddenLines().runs().size(), 1u);
  EXPECT_EQ(vm.shownLineNumbers(), (std::vector<std::int64_t>{0, 1, 20003}));
}

}  // namespace
}  // namespace zanfo::editor::testing
