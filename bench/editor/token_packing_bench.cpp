// Packing a frame's line tokens for the native view, beside a baseline of the same run that
// copies the same tokens' colour texts into one text per line (the least a packer must write).
// A screen is 60 lines of dense JSON, about 30 tokens a line; 1x, 10x and 100x a screen show
// that the cost grows with the tokens and no faster.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/native/token_packing.h"

namespace zanfo::bench {
namespace {

using editor::LineToken;

struct TokenizedLines {
  std::vector<std::int64_t> lengths;
  std::vector<std::vector<LineToken>> tokens;
  std::int64_t tokenCount = 0;
};

// Dense documents as the editor shows them, with a few characters of two and three bytes.
std::string denseLines(std::int64_t lines) {
  std::string text;
  for (std::int64_t i = 0; i < lines; ++i) {
    const std::string n = std::to_string(i);
    text += "    \"name\": \"client\xC3\xA9 " + n + "\", \"active\": true, \"score\": -" + n +
            ".5e3, \"tags\": [\"gold\", \"eu-west\", null, \"\xE2\x9C\x93\"], \"visits\": [1, 2, " +
            n + "],\n";
  }
  return text;
}

const TokenizedLines& screens(std::int64_t lines) {
  static std::vector<std::pair<std::int64_t, TokenizedLines>> made;
  for (const auto& [count, tokenized] : made) {
    if (count == lines) return tokenized;
  }
  const editor::TextBuffer buffer(denseLines(lines));
  editor::KeywordSyntaxEngine engine;
  engine.setLanguage("json");
  engine.parse(buffer);
  editor::EditorTheme theme;
  theme.foreground = "#d4d4d4";
  TokenizedLines tokenized;
  for (std::int64_t line = 0; line < lines; ++line) {
    tokenized.lengths.push_back(buffer.getLineLength(line));
    tokenized.tokens.push_back(engine.getLineTokens(buffer, line, theme));
    tokenized.tokenCount += static_cast<std::int64_t>(tokenized.tokens.back().size());
  }
  made.emplace_back(lines, std::move(tokenized));
  return made.back().second;
}

void countTokens(benchmark::State& state, const TokenizedLines& lines) {
  state.SetItemsProcessed(state.iterations() * lines.tokenCount);
  state.counters["tokens/line"] =
      static_cast<double>(lines.tokenCount) / static_cast<double>(lines.tokens.size());
}

void BM_Pack_Baseline_CopyColours(benchmark::State& state) {
  const TokenizedLines& lines = screens(state.range(0));
  for (auto _ : state) {
    for (const auto& tokens : lines.tokens) {
      std::string out;
      out.reserve(tokens.size() * 8);
      for (const LineToken& token : tokens) {
        out += token.color;
        out.push_back('|');
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  countTokens(state, lines);
}
BENCHMARK(BM_Pack_Baseline_CopyColours)
    ->Arg(60)
    ->Arg(600)
    ->Arg(6000)
    ->Unit(benchmark::kMicrosecond);

void BM_Pack_Tokens(benchmark::State& state) {
  const TokenizedLines& lines = screens(state.range(0));
  for (auto _ : state) {
    for (std::size_t line = 0; line < lines.tokens.size(); ++line) {
      std::string packed = editor::native::packTokens(lines.tokens[line], lines.lengths[line]);
      benchmark::DoNotOptimize(packed.data());
    }
  }
  countTokens(state, lines);
}
BENCHMARK(BM_Pack_Tokens)->Arg(60)->Arg(600)->Arg(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zanfo::bench
