// Documents come from the server and from the user: the direct tokenizers must colour any bytes
// in any language. The first byte picks the language (or markdown), the second where the view
// starts and where an edit goes, the rest is the text. Checked: every code line's spans cover it
// without gaps and none reaches past its end; the state-only reading hands on the state the
// spans show; markdown spans follow each other over the line after at most one background
// token; a view starting at any line colours its lines as the whole document does, before and
// after each of a few edits (comment marks typed or removed, and keys that touch none), with a
// cache that has seen the text before the edit; the tokens of any part of a line, read from the
// token starts kept for it (before and after an edit of the line), are those of the whole line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/view_model/direct_code_tokenizer.h"
#include "editor/view_model/direct_markdown_tokenizer.h"
#include "editor/view_model/direct_token_starts.h"
#include "editor/view_model/theme.h"
#include "editor/view_model/visible_lines.h"

namespace {

using namespace zanfo::editor;

void check(bool condition) {
  if (!condition) std::abort();
}

// Longer lines are checked part by part only through the views: each part costs a pass.
constexpr std::size_t kMostPartsChecked = 512;

constexpr std::string_view languages[] = {"typescript", "python", "rust", "json",    "sql",
                                          "shell",      "html",   "",     "markdown"};

DirectTokenizerState stateFor(std::uint8_t pick) {
  const std::string_view language = languages[pick % std::size(languages)];
  DirectTokenizerState state = directTokenizerState();
  state.selectLanguage(language);
  state.directTokensEnabled = 1;
  state.directMarkdownEnabled = language == "markdown" ? 1 : 0;
  return state;
}

void checkCodeLine(std::string_view text, int start, const DirectTokenizerState& state) {
  const DirectCodeLine line = directTokenizeCodeLine(text, start, state);
  std::int64_t next = 0;
  for (const LineToken& token : line.tokens) {
    check(token.startColumn == next && token.endColumn > token.startColumn);
    next = token.endColumn;
  }
  check(next == static_cast<std::int64_t>(text.size()));
  check(directBlockCommentStateAfter(text, start, state) == line.endState);
}

void checkMarkdownLine(std::string_view text, int fence, const DirectTokenizerState& state) {
  std::int64_t next = 0;
  bool first = true;
  for (const LineToken& token : directTokenizeMarkdownLine(text, fence, state)) {
    if (token.isLineBackground()) {
      check(first);
    } else {
      check(token.startColumn == next && token.endColumn > token.startColumn);
      next = token.endColumn;
    }
    first = false;
  }
  check(next == static_cast<std::int64_t>(text.size()));
}

// Every part of the line that starts at one of its bytes, up to a few dozen bytes long, as the
// whole line's tokens that meet it.
void checkParts(const DirectTokenStarts& starts, std::string_view text, int start,
                const DirectTokenizerState& state) {
  const DirectCodeLine whole = directTokenizeCodeLine(text, start, state);
  const auto size = static_cast<std::int64_t>(text.size());
  for (std::int64_t from = 0; from < size; ++from) {
    const LinePart part{from, std::min(size, from + 1 + from % 40), 0, 0};
    const DirectCodeLine answered = starts.tokensMeeting(text, part, state);
    check(answered.endState == whole.endState);
    auto expected = whole.tokens.begin();
    while (expected != whole.tokens.end() && expected->endColumn <= part.start)
      ++expected;
    for (const LineToken& token : answered.tokens) {
      check(expected != whole.tokens.end() && token == *expected);
      ++expected;
    }
    check(expected == whole.tokens.end() || expected->startColumn >= part.end);
  }
}

// The token starts of a line, kept close together, and after an edit of the line.
void checkTokenStarts(std::string_view text, std::uint8_t place,
                      const DirectTokenizerState& state) {
  constexpr std::string_view pieces[] = {"/*", "*/", "\"", "x", "", "//"};
  for (const int start : {0, 1}) {
    DirectTokenStarts starts(text, start, state, 1 + place % 8);
    checkParts(starts, text, start, state);
    const auto size = static_cast<std::int64_t>(text.size());
    const std::int64_t at = (place * 31) % (size + 1);
    const std::int64_t removed = std::min<std::int64_t>(place % 3, size - at);
    const std::string_view piece = pieces[place % std::size(pieces)];
    std::string edited(text);
    edited.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(removed), piece);
    starts.edited(edited, {at, removed, static_cast<std::int64_t>(piece.size())}, state);
    checkParts(starts, edited, start, state);
  }
}

std::vector<RenderedLine> render(const TextBuffer& buffer, LineRange range,
                                 LineStartStateCache& cache, const DirectTokenizerState& state) {
  static const GutterRenderer gutter;
  static const LineTokenProvider provider;
  return computeVisibleLines({buffer, linesOf(range), gutter, darkTheme(), provider}, cache, state);
}

// The lines from `first` on, rendered with `cache`, are those of the whole document.
void checkView(const TextBuffer& buffer, std::int64_t first, LineStartStateCache& cache,
               const DirectTokenizerState& state) {
  LineStartStateCache fresh;
  const auto whole = render(buffer, {0, buffer.getLineCount()}, fresh, state);
  const auto view = render(buffer, {first, buffer.getLineCount()}, cache, state);
  check(view.size() == whole.size() - static_cast<std::size_t>(first));
  for (std::size_t i = 0; i < view.size(); ++i)
    check(view[i] == whole[static_cast<std::size_t>(first) + i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const DirectTokenizerState state = stateFor(data[0]);
  const std::uint8_t place = data[1];
  TextBuffer buffer(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));

  for (std::int64_t line = 0; line < buffer.getLineCount(); ++line) {
    const std::string_view text = buffer.getLineView(line);
    checkCodeLine(text, 0, state);
    checkCodeLine(text, 1, state);
    checkMarkdownLine(text, 0, state);
    checkMarkdownLine(text, 1, state);
    if (text.size() <= kMostPartsChecked) checkTokenStarts(text, place, state);
  }

  LineStartStateCache cache;
  const std::int64_t first = place % buffer.getLineCount();
  checkView(buffer, first, cache, state);
  // Edits somewhere in the text: the cache that saw the text before each answers as a new one.
  constexpr std::string_view inserted[] = {"/*", "\n*/", "x", "\n", "\""};
  for (std::int64_t edit = 0; edit < 3; ++edit) {
    const std::int64_t pick = place + edit * 37;
    const std::int64_t at = (pick * 7919) % (buffer.getLength() + 1);
    if (pick % 3 == 0) {
      buffer.remove(at, pick % 5 + 1);
    } else {
      buffer.insert(at, inserted[pick % std::size(inserted)]);
    }
    checkView(buffer, std::min(first, buffer.getLineCount() - 1), cache, state);
  }
  return 0;
}
