// The syntax engine's speed, each figure beside a baseline of the same run:
//   one 60-line screen of JSON coloured         <= 50 us (absolute), against copying its lines
//   parse (block-comment depth of every line)    <= 10 ms for 10 MB, against one memchr pass
//   fold ranges, bracket matching, token cache   linear in the text, against the same pass
// Sizes 1x, 10x and 100x show how each cost grows with its input.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "bench/editor/sample_json.h"
#include "editor/core/tokenizer/incremental_token_cache.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"

namespace zanfo::bench {
namespace {

using editor::EditorTheme;
using editor::IncrementalTokenCache;
using editor::KeywordSyntaxEngine;
using editor::TextBuffer;

EditorTheme benchTheme() {
  EditorTheme theme;
  theme.foreground = "#d4d4d4";
  for (std::string* colour :
       {&theme.tokens.keyword, &theme.tokens.string, &theme.tokens.comment,
        &theme.tokens.variableName, &theme.tokens.typeName, &theme.tokens.functionName,
        &theme.tokens.number, &theme.tokens.operator_, &theme.tokens.punctuation,
        &theme.tokens.bool_, &theme.tokens.heading, &theme.tokens.link, &theme.tokens.meta})
    *colour = "#569cd6";
  return theme;
}

// A parsed JSON buffer of about 1.5 MB.
struct ParsedJson {
  explicit ParsedJson(std::int64_t documents) : buffer(denseJsonDocuments(documents)) {
    engine.setLanguage("json");
    engine.parse(buffer);
  }
  TextBuffer buffer;
  KeywordSyntaxEngine engine;
};

ParsedJson& screenDocument() {
  static ParsedJson parsed(20'000);
  return parsed;
}

// The last `lines` lines of the document, as a screen at its end shows them.
std::int64_t firstLineOfLast(const TextBuffer& buffer, std::int64_t lines) {
  return std::max<std::int64_t>(0, buffer.getLineCount() - 1 - lines);
}

void BM_Screen_Baseline_CopyLines(benchmark::State& state) {
  const ParsedJson& parsed = screenDocument();
  const std::int64_t lines = state.range(0);
  const std::int64_t first = firstLineOfLast(parsed.buffer, lines);
  for (auto _ : state) {
    for (std::int64_t line = first; line < first + lines; ++line) {
      std::string copy = parsed.buffer.getLine(line);
      benchmark::DoNotOptimize(copy.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_Screen_Baseline_CopyLines)
    ->Arg(60)
    ->Arg(600)
    ->Arg(6000)
    ->Unit(benchmark::kMicrosecond);

void BM_Screen_GetLineTokens(benchmark::State& state) {
  ParsedJson& parsed = screenDocument();
  const EditorTheme theme = benchTheme();
  const std::int64_t lines = state.range(0);
  const std::int64_t first = firstLineOfLast(parsed.buffer, lines);
  std::int64_t tokens = 0;
  for (auto _ : state) {
    for (std::int64_t line = first; line < first + lines; ++line) {
      auto lineTokens = parsed.engine.getLineTokens(parsed.buffer, line, theme);
      tokens += static_cast<std::int64_t>(lineTokens.size());
      benchmark::DoNotOptimize(lineTokens.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.counters["tokens/line"] =
      static_cast<double>(tokens) / static_cast<double>(state.iterations() * lines);
}
BENCHMARK(BM_Screen_GetLineTokens)->Arg(60)->Arg(600)->Arg(6000)->Unit(benchmark::kMicrosecond);

// The same screen answered from a clean token cache.
void BM_Screen_TokenCacheHit(benchmark::State& state) {
  ParsedJson& parsed = screenDocument();
  const EditorTheme theme = benchTheme();
  const std::int64_t lines = state.range(0);
  const std::int64_t first = firstLineOfLast(parsed.buffer, lines);
  IncrementalTokenCache cache(parsed.engine);
  cache.tokenizeRange(parsed.buffer, 0, parsed.buffer.getLineCount(), theme);
  for (auto _ : state) {
    for (std::int64_t line = first; line < first + lines; ++line)
      benchmark::DoNotOptimize(cache.getLineTokens(parsed.buffer, line, theme).data());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_Screen_TokenCacheHit)->Arg(60)->Arg(600)->Arg(6000)->Unit(benchmark::kMicrosecond);

// Texts of 100 KB, 1 MB and 10 MB.
const std::string& jsonOfSize(std::int64_t bytes) {
  static const std::string small = makeJsonText(100'000, 2'500);
  static const std::string medium = makeJsonText(1'000'000, 25'000);
  if (bytes <= 100'000) return small;
  if (bytes <= 1'000'000) return medium;
  return largeJsonText();
}

void textSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
}

void BM_Text_Baseline_MemchrLines(benchmark::State& state) {
  const std::string& text = jsonOfSize(state.range(0));
  for (auto _ : state) {
    std::int64_t lines = 1;
    for (const char *at = text.data(), *end = at + text.size();
         (at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr; ++at)
      ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Text_Baseline_MemchrLines)->Apply(textSizes);

// Times one operation of an engine set to the language over a buffer of the text.
template <typename Operation>
void overText(benchmark::State& state, const std::string& text, std::string_view language,
              Operation operation) {
  const TextBuffer buffer(text);
  KeywordSyntaxEngine engine;
  engine.setLanguage(language);
  for (auto _ : state)
    operation(engine, buffer);
  state.SetBytesProcessed(state.iterations() * buffer.getLength());
}

// The first parse of a text, as an editor's engine makes it when the document opens: later
// parses follow only the lines changed since.
bool parseAfresh(const KeywordSyntaxEngine& like, const TextBuffer& buffer) {
  KeywordSyntaxEngine engine;
  engine.setLanguage(like.languageId());
  return engine.parse(buffer);
}

void BM_Text_Parse(benchmark::State& state) {
  overText(state, jsonOfSize(state.range(0)), "json", [](auto& engine, const auto& buffer) {
    benchmark::DoNotOptimize(parseAfresh(engine, buffer));
  });
}
BENCHMARK(BM_Text_Parse)->Apply(textSizes);

// A C text dense with comments, strings and line comments: the scan's slow paths.
void BM_Text_ParseCommentDense(benchmark::State& state) {
  std::string text;
  while (static_cast<std::int64_t>(text.size()) < state.range(0))
    text += "x = \"a /* b\" + 'c'; /* one\n  two */ y = z / 2 * 3; // note */ here\n";
  overText(state, text, "c", [](auto& engine, const auto& buffer) {
    benchmark::DoNotOptimize(parseAfresh(engine, buffer));
  });
}
BENCHMARK(BM_Text_ParseCommentDense)->Apply(textSizes);

void BM_Text_GetFoldRanges(benchmark::State& state) {
  overText(state, jsonOfSize(state.range(0)), "json", [](auto& engine, const auto& buffer) {
    benchmark::DoNotOptimize(engine.getFoldRanges(buffer).size());
  });
}
BENCHMARK(BM_Text_GetFoldRanges)->Apply(textSizes);

// Every line one deeper than the one before and ending in "{": the nesting the line-by-line
// scan pays for with lines times depth.
void BM_Text_GetFoldRangesDeepNesting(benchmark::State& state) {
  std::string text;
  for (std::int64_t line = 0; line < state.range(0); ++line)
    text += std::string(static_cast<std::size_t>(line % 2000), ' ') + "{\n";
  const TextBuffer buffer(text);
  KeywordSyntaxEngine engine;
  for (auto _ : state)
    benchmark::DoNotOptimize(engine.getFoldRanges(buffer).size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Text_GetFoldRangesDeepNesting)
    ->Arg(2'000)
    ->Arg(20'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond);

// From the opening bracket of the whole document to its partner at the end.
void BM_Text_FindMatchingBracket(benchmark::State& state) {
  overText(state, jsonOfSize(state.range(0)), "json", [](auto& engine, const auto& buffer) {
    benchmark::DoNotOptimize(engine.findMatchingBracket(buffer, 0));
  });
}
BENCHMARK(BM_Text_FindMatchingBracket)->Apply(textSizes);

}  // namespace
}  // namespace zanfo::bench
