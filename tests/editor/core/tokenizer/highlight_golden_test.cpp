// Golden files: tests/fixtures/highlight/<language>/input is coloured line by line by an engine
// set to <language> and parsed over the whole text, and the result must equal the file
// "expected" beside it. Run with ZANFO_UPDATE_GOLDEN=1 to write the expected files anew (then
// read the difference before committing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/editor/core/tokenizer/tokenizer_test_support.h"

namespace zanfo::editor {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string colourAll(const std::string& language, const std::string& input) {
  testing::ParsedText parsed(language, input);
  std::string out;
  for (std::int64_t line = 0; line < parsed.buffer.getLineCount(); ++line) {
    out += testing::describeLine(
        line, parsed.buffer.getLineView(line),
        parsed.engine.getLineTokens(parsed.buffer, line, testing::kindTheme()));
  }
  return out;
}

TEST(HighlightGolden, EveryLanguageColoursItsSampleAsRecorded) {
  const fs::path root = fs::path(ZANFO_FIXTURES_DIR) / "highlight";
  const bool update = std::getenv("ZANFO_UPDATE_GOLDEN") != nullptr;
  KeywordSyntaxEngine probe;
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string language = entry.path().filename().string();
    SCOPED_TRACE(language);
    EXPECT_TRUE(probe.hasLanguage(language));
    const std::string actual = colourAll(language, readFile(entry.path() / "input"));
    if (update) std::ofstream(entry.path() / "expected", std::ios::binary) << actual;
    EXPECT_EQ(actual, readFile(entry.path() / "expected"));
    ++checked;
  }
  // One sample per supported language.
  EXPECT_EQ(checked, static_cast<int>(probe.getSupportedLanguages().size()));
}

}  // namespace
}  // namespace zanfo::editor
