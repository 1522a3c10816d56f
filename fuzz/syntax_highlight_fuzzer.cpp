// Documents come from the server and from the user: the syntax engine must colour any bytes in
// any language. The first byte picks the language, the rest is the text. Checked: every line's
// code tokens cover it without gaps and none reaches past its end; markdown spans stay in order
// inside their line; each line's colours hand the same block-comment depth to the next line as
// the depth table; the token cache answers what the engine answers; fold ranges are ordered and
// inside the buffer; bracket matches pair both ways. Then a few edits, picked from the text's own
// bytes, each followed by a parse: the depth table the engine brings up to date answers what a
// table read afresh answers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/core/tokenizer/code_line_tokenizer.h"
#include "editor/core/tokenizer/incremental_token_cache.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"

namespace {

using namespace zanfo::editor;

void check(bool condition) {
  if (!condition) std::abort();
}

const EditorTheme& theme() {
  static const EditorTheme value = [] {
    EditorTheme t;
    t.foreground = "#000001";
    t.tokens.comment = "#000002";
    t.tokens.string = "#000003";
    return t;
  }();
  return value;
}

void checkLine(KeywordSyntaxEngine& engine, const TextBuffer& buffer, std::int64_t line) {
  const std::string_view text = buffer.getLineView(line);
  const auto length = static_cast<std::int64_t>(text.size());
  const auto tokens = engine.getLineTokens(buffer, line, theme());
  std::int64_t next = 0;
  for (const LineToken& token : tokens) {
    if (token.isLineBackground()) {
      check(engine.isMarkdown());
      continue;
    }
    check(token.endColumn <= length);
    if (engine.isMarkdown()) {
      check(token.startColumn >= next && token.endColumn >= token.startColumn);
    } else {
      check(token.startColumn == next && token.endColumn > token.startColumn);
    }
    next = token.endColumn;
  }
  if (!engine.isMarkdown() && length > 0) check(next == length);
  if (engine.isMarkdown() || engine.languageId() == "python") return;
  const CodeLineSyntax syntax{engine.languageId(), *engine.keywords(), engine.lineComment()};
  const auto colours =
      tokenizeCodeLine(text, syntax, engine.blockCommentDepth(buffer, line), theme());
  check(colours.endDepth == engine.blockCommentDepth(buffer, line + 1));
}

// Edits that change the block-comment depth of later lines, or the line count, most of all.
void checkEditsFollowed(KeywordSyntaxEngine& engine, TextBuffer& buffer,
                        std::string_view languageId) {
  static constexpr std::array<std::string_view, 7> pieces = {"/*", "*/", "\n",          "//",
                                                             "\"", "x",  "\r\n/* a\n*/"};
  const std::string original = buffer.getText();
  std::size_t pick = 0;
  for (int round = 0; round < 6 && !original.empty(); ++round) {
    const auto byte = static_cast<unsigned char>(original[pick % original.size()]);
    pick = pick * 31 + byte + 7;
    const std::int64_t at = static_cast<std::int64_t>(pick % (buffer.getText().size() + 1));
    if (byte % 3 == 0) {
      buffer.remove(at, byte % 17);
    } else {
      buffer.insert(at, pieces[byte % pieces.size()]);
    }
    engine.parse(buffer);
    KeywordSyntaxEngine fresh;
    fresh.setLanguage(languageId);
    fresh.parse(buffer);
    for (std::int64_t line = 0; line <= buffer.getLineCount(); ++line)
      check(engine.blockCommentDepth(buffer, line) == fresh.blockCommentDepth(buffer, line));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  KeywordSyntaxEngine engine;
  const auto& languages = engine.getSupportedLanguages();
  const std::size_t pick = data[0] % (languages.size() + 1);
  engine.setLanguage(pick < languages.size() ? std::string_view(languages[pick]) : "other");
  TextBuffer buffer(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  engine.parse(buffer);

  IncrementalTokenCache cache(engine);
  for (std::int64_t line = 0; line < buffer.getLineCount(); ++line) {
    checkLine(engine, buffer, line);
    check(cache.getLineTokens(buffer, line, theme()) ==
          engine.getLineTokens(buffer, line, theme()));
  }

  std::int64_t previousStart = -1;
  for (const FoldRange& range : engine.getFoldRanges(buffer)) {
    check(range.startLine > previousStart && range.endLine > range.startLine);
    check(range.endLine < buffer.getLineCount());
    previousStart = range.startLine;
  }

  for (std::int64_t offset = 0; offset < buffer.getLength(); offset += 7) {
    if (const auto partner = engine.findMatchingBracket(buffer, offset))
      check(engine.findMatchingBracket(buffer, *partner) == offset);
  }
  checkEditsFollowed(engine, buffer, engine.languageId());
  return 0;
}
