// The token starts of a long line answer, for any part of it, the tokens a pass over the whole
// line gives, and hand on the same state, also after edits that shift every token behind them
// (a quote or a comment opener typed in front of them) and in lines that start inside a comment.
// The oracle is the whole-line tokenizer.
#include "editor/view_model/direct_token_starts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/editor/support/direct_token_text.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using testing::describeDirectTokens;
using testing::roleState;

// The tokens of the whole line that meet the part.
std::vector<LineToken> meeting(const std::vector<LineToken>& tokens, LinePart part) {
  std::vector<LineToken> kept;
  std::copy_if(tokens.begin(), tokens.end(), std::back_inserter(kept), [&](const LineToken& t) {
    return t.endColumn > part.start && t.startColumn < part.end;
  });
  return kept;
}

// Every part given answers as the whole line does.
void expectAsTheWholeLine(const DirectTokenStarts& starts, const std::string& text,
                          int inBlockComment, const DirectTokenizerState& state,
                          const std::vector<LinePart>& parts) {
  const DirectCodeLine whole = directTokenizeCodeLine(text, inBlockComment, state);
  for (const LinePart& part : parts) {
    const DirectCodeLine answered = starts.tokensMeeting(text, part, state);
    ASSERT_EQ(describeDirectTokens(answered.tokens),
              describeDirectTokens(meeting(whole.tokens, part)))
        << "part [" << part.start << ", " << part.end << ")";
    ASSERT_EQ(answered.endState, whole.endState);
  }
}

// Parts that start at each byte around an edit, and one anywhere.
std::vector<LinePart> partsAround(std::int64_t at, std::int64_t inserted, std::int64_t size,
                                  std::int64_t anywhere) {
  std::vector<LinePart> parts;
  for (std::int64_t from = std::max<std::int64_t>(0, at - 24);
       from < std::min(size, at + inserted + 24); ++from)
    parts.push_back({from, std::min(size, from + 64), 0, 0});
  parts.push_back({anywhere, std::min(size, anywhere + 3000), 0, 0});
  return parts;
}

TEST(DirectTokenStarts, AnswerAnyPartAsTheWholeLineDoesAcrossEdits) {
  const std::vector<std::string> pieces = {R"({"name":"item 1","n":7,"ok":true},)",
                                           "\"",
                                           "/*",
                                           "*/",
                                           "//",
                                           " x = f(1.5e3) ",
                                           "'a\\'b'",
                                           "`",
                                           "\\",
                                           "\xE5\x90\x8D",
                                           "#",
                                           "-- ",
                                           "0x1F",
                                           "."};
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE(::testing::Message() << "ZANFO_TEST_SEED=" << seed);
  std::mt19937 random(seed);
  const auto piece = [&] { return pieces[random() % pieces.size()]; };
  for (const char* language : {"json", "typescript", "python", "sql"}) {
    const DirectTokenizerState state = roleState(language);
    for (int round = 0; round < 4; ++round) {
      std::string text;
      while (text.size() < 12'000)
        text += random() % 8 == 0 ? piece() : pieces[0];
      const int inBlockComment = static_cast<int>(random() % 2);
      // Starts kept close together now and then, so that edits fall on and just after them.
      const std::int64_t stride = round % 2 == 0 ? DirectTokenStarts::kStride : 1 + random() % 16;
      SCOPED_TRACE(std::string(language) + " round " + std::to_string(round) + " stride " +
                   std::to_string(stride));
      DirectTokenStarts starts(text, inBlockComment, state, stride);
      for (int step = 0; step < 30; ++step) {
        const auto size = static_cast<std::int64_t>(text.size());
        const auto at = static_cast<std::int64_t>(random() % (text.size() + 1));
        const std::int64_t removed = std::min<std::int64_t>(random() % 4, size - at);
        const std::string inserted = random() % 3 == 0 ? std::string() : piece();
        text.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(removed), inserted);
        starts.edited(text, {at, removed, static_cast<std::int64_t>(inserted.size())}, state);
        expectAsTheWholeLine(starts, text, inBlockComment, state,
                             partsAround(at, static_cast<std::int64_t>(inserted.size()),
                                         static_cast<std::int64_t>(text.size()),
                                         static_cast<std::int64_t>(random() % (text.size() + 1))));
      }
      // The edits' starts answer as those of a new pass.
      expectAsTheWholeLine(starts, text, inBlockComment, state,
                           {{0, static_cast<std::int64_t>(text.size()), 0, 0}});
    }
  }
}

// An empty line, and a line emptied by an edit, hand on the state a pass over them hands on: a
// comment goes on through them where comments reach past a line's end.
TEST(DirectTokenStarts, AnEmptyLineHandsOnWhatAPassOverItDoes) {
  for (const char* language : {"typescript", "python"}) {
    const DirectTokenizerState state = roleState(language);
    for (const int inBlockComment : {0, 1}) {
      SCOPED_TRACE(std::string(language) +
                   " starting in a comment: " + std::to_string(inBlockComment));
      const int expected = directTokenizeCodeLine("", inBlockComment, state).endState;
      const DirectTokenStarts empty("", inBlockComment, state);
      EXPECT_EQ(empty.tokensMeeting("", {0, 0, 0, 0}, state).endState, expected);
      DirectTokenStarts emptied("x = 1;", inBlockComment, state);
      emptied.edited("", {0, 6, 0}, state);
      EXPECT_EQ(emptied.tokensMeeting("", {0, 0, 0, 0}, state).endState, expected);
    }
  }
}

// An edit far in front of the part can recolour it: an unclosed quote turns the rest of the
// line's strings inside out, a comment opener makes it a comment; taking either back restores it.
TEST(DirectTokenStarts, AnEditFarInFrontOfThePartRecoloursIt) {
  const DirectTokenizerState state = roleState("json");
  std::string text;
  while (text.size() < 40'000)
    text += R"({"name":"item","n":7,"ok":true},)";
  const auto size = static_cast<std::int64_t>(text.size());
  const LinePart tail{size - 200, size, 0, 0};
  DirectTokenStarts starts(text, 0, state);
  const std::string before = describeDirectTokens(starts.tokensMeeting(text, tail, state).tokens);
  for (const std::string inserted : {"\"", "/*"}) {
    SCOPED_TRACE(inserted);
    const auto grown = static_cast<std::int64_t>(inserted.size());
    text.insert(1, inserted);
    starts.edited(text, {1, 0, grown}, state);
    const LinePart moved{tail.start + grown, tail.end + grown, 0, 0};
    expectAsTheWholeLine(starts, text, 0, state, {moved});
    const DirectCodeLine recoloured = starts.tokensMeeting(text, moved, state);
    if (inserted == "/*") {
      ASSERT_EQ(recoloured.tokens.size(), 1u);
      EXPECT_EQ(testing::roleOf(recoloured.tokens.front().color), "comment");
      EXPECT_EQ(recoloured.endState, 1);
    }
    text.erase(1, inserted.size());
    starts.edited(text, {1, grown, 0}, state);
    EXPECT_EQ(describeDirectTokens(starts.tokensMeeting(text, tail, state).tokens), before);
  }
}

}  // namespace
}  // namespace zanfo::editor
