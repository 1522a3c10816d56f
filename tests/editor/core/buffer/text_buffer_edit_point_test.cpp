// The buffer's text keeps an edit point: a change costs its own size and the distance from the
// last one, not the size of the text, while every reading of the text stays what a plain string
// gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "tests/editor/support/plain_text.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

struct FirstKeyCase {
  const char* name;
  // Where the key goes, as a fraction of the text.
  double at;
};

// A document opened as the editor opens it: the text handed over, a snapshot kept as the saved
// text. The first key and the keys after it at the same place move none of the text's bytes.
TEST(TextBufferEditPoint, TheFirstKeysAfterOpeningMoveNoneOfTheText) {
  const std::vector<FirstKeyCase> cases = {
      {"near the start", 0.0001}, {"in the middle", 0.5}, {"near the end", 0.9999}};
  for (const FirstKeyCase& c : cases) {
    std::string text = testing::prettyJsonOfBytes(1 << 20);
    const auto at = static_cast<std::int64_t>(static_cast<double>(text.size()) * c.at);
    std::string expected = text;
    TextBuffer buffer(std::move(text));
    const BufferSnapshot saved = buffer.snapshot();
    buffer.insert(at, "x");
    EXPECT_EQ(buffer.movedBytes(), 0) << c.name;
    // Typing on, taking a key back, a line break, as a user types.
    buffer.insert(at + 1, "y");
    buffer.remove(at + 1, 1);
    buffer.insert(at + 1, "\n  ");
    buffer.remove(at + 3, 1);
    EXPECT_LE(buffer.movedBytes(), 8) << c.name;
    expected.insert(static_cast<std::size_t>(at), "x\n ");
    EXPECT_EQ(buffer.getLength(), static_cast<std::int64_t>(expected.size())) << c.name;
    EXPECT_EQ(buffer.getTextRange(at - 10, at + 10), expected.substr(at - 10, 20)) << c.name;
    EXPECT_EQ(buffer.getText(), expected) << c.name;
    EXPECT_TRUE(saved.moment()->hasText(testing::prettyJsonOfBytes(1 << 20))) << c.name;
  }
}

// Typing at one place and then at another moves the bytes between the two, not the text.
TEST(TextBufferEditPoint, TypingElsewhereMovesTheBytesInBetween) {
  TextBuffer buffer(testing::prettyJsonOfBytes(1 << 20));
  buffer.insert(1000, "ab");
  const std::int64_t before = buffer.movedBytes();
  buffer.insert(5000, "c");
  EXPECT_LE(buffer.movedBytes() - before, 4000 + 2);
  buffer.remove(3000, 1);
  EXPECT_LE(buffer.movedBytes() - before, 2 * 4000 + 4);
}

// The lines, offsets and bytes of a plain string.
class Model {
 public:
  std::string text;

  std::vector<std::int64_t> starts() const { return testing::lineStartsOf(text); }
  std::string line(std::int64_t n) const {
    const std::vector<std::int64_t> s = starts();
    const auto count = static_cast<std::int64_t>(s.size());
    const std::int64_t from = s[static_cast<std::size_t>(n)];
    const std::int64_t to = n + 1 < count ? s[static_cast<std::size_t>(n + 1)] - 1
                                          : static_cast<std::int64_t>(text.size());
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  }
  // The line holding the offset: an offset on a "\n" belongs to the line it ends.
  std::int64_t lineOf(std::int64_t offset) const {
    const std::int64_t clamped = std::clamp<std::int64_t>(offset, 0, length());
    return std::count(text.begin(), text.begin() + clamped, '\n');
  }
  std::int64_t length() const { return static_cast<std::int64_t>(text.size()); }
};

// The oracle: random edits clustered around a wandering place, as typing goes, and now and then
// anywhere, in every form the buffer takes them; after each, lines, offsets, ranges and searches
// read without closing the text up agree with a plain string, and now and then the whole text.
TEST(TextBufferEditPoint, RandomEditsReadAsAPlainString) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE(::testing::Message() << "ZANFO_TEST_SEED=" << seed);
  std::mt19937 random(seed);
  const std::vector<std::string> pieces = {"a",        "b",      "\n", "xy", "\n\n",
                                           "\xC3\xA9", "ab\ncd", "",   "/*", "q\nr\ns"};
  const auto below = [&](std::int64_t n) {
    return n <= 0 ? 0 : static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(n));
  };
  for (int round = 0; round < 20; ++round) {
    Model model;
    for (int i = 0; i < 300; ++i)
      model.text += pieces[random() % pieces.size()];
    TextBuffer buffer(model.text);
    std::vector<std::pair<BufferSnapshot, std::string>> kept;
    std::int64_t place = below(model.length() + 1);
    for (int step = 0; step < 400; ++step) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " step " << step);
      const std::int64_t length = model.length();
      if (random() % 8 == 0) place = below(length + 1);
      const std::int64_t at = std::clamp<std::int64_t>(place + below(9) - 4, 0, length);
      switch (random() % 10) {
        case 0:
        case 1:
        case 2: {
          const std::string& piece = pieces[random() % pieces.size()];
          buffer.insert(at, piece);
          model.text.insert(static_cast<std::size_t>(at), piece);
          place = at + static_cast<std::int64_t>(piece.size());
          break;
        }
        case 3:
        case 4: {
          const std::int64_t count = random() % 5 == 0 ? below(60) : below(4);
          buffer.remove(at, count);
          model.text.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(count));
          break;
        }
        case 5: {
          // One edit: a removal and an insertion in one change.
          const std::int64_t count = std::min(below(5), length - at);
          const std::string& piece = pieces[random() % pieces.size()];
          buffer.applyEdits({{at, count, piece}});
          model.text.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(count), piece);
          break;
        }
        case 6: {
          // Two edits apart: the text is closed up and changed in one pass.
          const std::int64_t second = below(length + 1);
          const std::int64_t low = std::min(at, second);
          const std::int64_t high = std::max(at, second);
          if (high - low < 2) break;
          buffer.applyEdits({{low, 1, "L"}, {high, 0, "H"}});
          model.text.insert(static_cast<std::size_t>(high), "H");
          model.text.replace(static_cast<std::size_t>(low), 1, "L");
          break;
        }
        case 7:
          if (kept.size() < 4) {
            kept.emplace_back(buffer.snapshot(), model.text);
          } else {
            kept.erase(kept.begin());
          }
          break;
        case 8:
          if (!kept.empty()) {
            const auto& [snapshot, text] = kept[random() % kept.size()];
            if (const std::optional<EditSet> back = buffer.editsBackTo(snapshot)) {
              buffer.applyEdits(*back);
            } else {
              buffer.restoreSnapshot(snapshot);
            }
            model.text = text;
            place = below(model.length() + 1);
          }
          break;
        default:
          if (!kept.empty()) {
            const auto& [snapshot, text] = kept[random() % kept.size()];
            ASSERT_EQ(snapshot.getText(), text);
          }
      }
      ASSERT_EQ(buffer.getLength(), model.length());
      const std::vector<std::int64_t> starts = model.starts();
      const auto count = static_cast<std::int64_t>(starts.size());
      ASSERT_EQ(buffer.getLineCount(), count);
      // Views of three lines, compared after all three were taken: one never spoils another.
      std::vector<std::pair<std::int64_t, std::string_view>> views;
      for (const std::int64_t n : {below(count), buffer.getOffsetLine(place), below(count)})
        views.emplace_back(n, buffer.getLineView(n));
      for (const auto& [n, view] : views) {
        ASSERT_EQ(view, model.line(n)) << "line " << n;
        ASSERT_EQ(buffer.getLineOffset(n), starts[static_cast<std::size_t>(n)]) << "line " << n;
        ASSERT_EQ(buffer.getLineLength(n), static_cast<std::int64_t>(model.line(n).size()));
      }
      const std::int64_t offset = below(model.length() + 3) - 1;
      ASSERT_EQ(buffer.getOffsetLine(offset), model.lineOf(offset)) << "offset " << offset;
      const std::int64_t from = below(model.length() + 1);
      const std::int64_t to = std::min(model.length(), from + below(40));
      ASSERT_EQ(
          buffer.getTextRange(from, to),
          model.text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
      const std::string& needle = pieces[1 + random() % (pieces.size() - 1)];
      const std::int64_t searchFrom = below(model.length() + 1);
      const std::int64_t searchTo = searchFrom + below(model.length() - searchFrom + 1);
      const std::size_t found = model.text.substr(0, static_cast<std::size_t>(searchTo))
                                    .find(needle, static_cast<std::size_t>(searchFrom));
      const std::optional<std::int64_t> expected =
          needle.empty() || found == std::string::npos
              ? std::nullopt
              : std::optional<std::int64_t>(static_cast<std::int64_t>(found));
      ASSERT_EQ(buffer.find(needle, searchFrom, searchTo), expected)
          << "«" << needle << "» in [" << searchFrom << ", " << searchTo << ")";
      if (random() % 40 == 0) {
        ASSERT_EQ(buffer.getText(), model.text);
        ASSERT_EQ(buffer.getLineStarts(), starts);
      }
    }
    ASSERT_EQ(buffer.getText(), model.text);
  }
}

}  // namespace
}  // namespace zanfo::editor
