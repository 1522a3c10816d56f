/*
 * Checks a document as the owner of a text buffer, a version, a saved text and edit listeners.
 * edit passes a builder to its callback, applies what was queued as one set, raises the version
 * and then notifies. Tests also change the buffer directly, because the dirty state depends on the
 * text and not on the way it was changed. Language detection is covered by a table of names at the
 * end.
 */
#include "editor/core/document/document.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace zanfo::editor {
namespace {

TEST(EditorDocument, ConstructorRecordsLineEndingBeforeNormalising) {
  // Two of the three line breaks are \r\n, so that is the ending recorded. The buffer holds plain
  // \n afterwards, which is why the ending has to be read first.
  EditorDocument document("untitled", "a\r\nb\r\nc\nd", std::string{});
  EXPECT_EQ(document.lineEnding, "\r\n");
  EXPECT_EQ(document.buffer.getText(), "a\nb\nc\nd");
  EXPECT_EQ(document.languageId, "plaintext");
  EXPECT_EQ(document.encoding, "utf-8");
  EXPECT_EQ(document.version(), 0);
  EXPECT_FALSE(document.isDirty());
}

TEST(EditorDocument, GivenLanguageWins) {
  EditorDocument document("x.py", "", "json");
  EXPECT_EQ(document.languageId, "json");
  EXPECT_EQ(EditorDocument("x.py", "").languageId, "python");
}

TEST(EditorDocument, EditWithoutEditsChangesNothing) {
  EditorDocument document("a.ts", "text");
  int calls = 0;
  // The callback queues nothing, so the listener must stay silent and the version must not move.
  document.onEdit([&](const std::vector<TextEdit>&) { ++calls; });
  EXPECT_TRUE(document.edit([](const std::shared_ptr<EditBuilder>&) {}).empty());
  EXPECT_EQ(document.version(), 0);
  EXPECT_EQ(calls, 0);
}

TEST(EditorDocument, EditAppliesOneSetAndNotifiesOnce) {
  EditorDocument document("a.ts", "0123456789");
  std::vector<std::vector<TextEdit>> heard;
  std::int64_t versionSeen = -1;
  document.onEdit([&](const std::vector<TextEdit>& edits) {
    heard.push_back(edits);
    versionSeen = document.version();
    EXPECT_EQ(document.buffer.getText(), "A0123B456789");
  });
  // Both positions refer to the text before the edit: B goes in front of the original 4 although
  // A, queued later, shifts everything by one. The returned list keeps the queued order, with
  // position 4 first.
  const auto edits = document.edit([](const std::shared_ptr<EditBuilder>& builder) {
    builder->insert(4, "B");
    builder->insert(0, "A");
  });
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], edits);
  EXPECT_EQ((edits[0]), (TextEdit{4, 0, "B"}));
  EXPECT_EQ(document.version(), 1);
  EXPECT_EQ(versionSeen, 1);
  EXPECT_TRUE(document.isDirty());
}

TEST(EditorDocument, ThrowingCallbackAppliesNothing) {
  EditorDocument document("a.ts", "abc");
  std::shared_ptr<EditBuilder> kept;
  // The exception leaves edit before the builder is committed, so the queued x never reaches the
  // buffer and the builder kept outside still accepts edits.
  EXPECT_THROW(document.edit([&](const std::shared_ptr<EditBuilder>& builder) {
    kept = builder;
    builder->insert(0, "x");
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  EXPECT_EQ(document.buffer.getText(), "abc");
  EXPECT_EQ(document.version(), 0);
  EXPECT_NO_THROW(kept->insert(0, "y")) << "the builder was never committed";
}

TEST(EditorDocument, BuilderKeptPastTheEditRefuses) {
  EditorDocument document("a.ts", "abc");
  std::shared_ptr<EditBuilder> kept;
  // Even a callback that queues nothing ends with a committed builder, so a copy kept for later
  // cannot add edits that would go unapplied.
  document.edit([&](const std::shared_ptr<EditBuilder>& builder) { kept = builder; });
  EXPECT_THROW(kept->insert(0, "x"), std::logic_error);
  EXPECT_EQ(document.buffer.getText(), "abc");
}

TEST(EditorDocument, RevertReturnsToTheSavedText) {
  EditorDocument document("a.md", "start");
  // Reverting raises the version even though the text already equals the saved one.
  document.revert();
  EXPECT_EQ(document.version(), 1);
  document.revert();
  EXPECT_EQ(document.version(), 2);
  EXPECT_EQ(document.buffer.getText(), "start");

  document.buffer.insert(5, "ed");
  // Saving moves the point that revert returns to: the text is now "started", the edit makes it
  // "ENDed", and revert brings back "started", not the "start" from construction.
  document.markSaved();
  EXPECT_FALSE(document.isDirty());
  document.edit([](const std::shared_ptr<EditBuilder>& builder) { builder->replace(0, 5, "END"); });
  EXPECT_TRUE(document.isDirty());
  document.revert();
  EXPECT_EQ(document.buffer.getText(), "started");
  EXPECT_FALSE(document.isDirty());
}

TEST(EditorDocument, DirtyStateFollowsTheText) {
  EditorDocument document("a.txt", "abc");
  document.buffer.insert(1, "x");
  EXPECT_TRUE(document.isDirty()) << "direct buffer changes count too";
  document.buffer.remove(1, 1);
  EXPECT_FALSE(document.isDirty()) << "the same text as saved is not dirty";
  document.buffer.applyEdits({{0, 1, "A"}});
  EXPECT_TRUE(document.isDirty());
  document.buffer.applyEdits({{0, 1, "a"}});
  EXPECT_FALSE(document.isDirty());
}

struct LanguageCase {
  const char* uri;
  const char* language;
};

// GoogleTest finds this by argument type and shows the name in a failure instead of the raw bytes
// of the struct.
void PrintTo(const LanguageCase& c, std::ostream* os) {
  *os << c.uri;
}

class DetectLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(DetectLanguage, ByTheLastDotOfTheName) {
  EXPECT_EQ(EditorDocument::detectLanguage(GetParam().uri), GetParam().language);
}

// Only what follows the last dot counts, compared without regard to case, so main.TS is typescript
// and a.tar.gz is looked up as gz. A leading dot is enough, as .sh shows, but a dot in a directory
// name is not: dir.old/readme has no extension. Anything not recognised is plaintext.
INSTANTIATE_TEST_SUITE_P(
    EditorDocument, DetectLanguage,
    testing::Values(LanguageCase{"main.TS", "typescript"}, LanguageCase{"a.tar.gz", "plaintext"},
                    LanguageCase{"notes.", "plaintext"}, LanguageCase{".sh", "shell"},
                    LanguageCase{".bashrc", "plaintext"},
                    LanguageCase{"dir.old/readme", "plaintext"},
                    LanguageCase{"Makefile", "plaintext"}, LanguageCase{"untitled", "plaintext"},
                    LanguageCase{"x.JsonC", "json"}, LanguageCase{"a.hxx", "cpp"},
                    LanguageCase{"a.mjs", "javascript"}, LanguageCase{"a.svg", "xml"},
                    LanguageCase{"a.yml", "yaml"}, LanguageCase{"a.toml", "toml"},
                    LanguageCase{"a.java", "plaintext"}, LanguageCase{"a.txt", "plaintext"}));

}  // namespace
}  // namespace zanfo::editor
