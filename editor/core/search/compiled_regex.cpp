#include "editor/core/search/compiled_regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace zanfo::editor {
namespace {

// Generous for any real search (PCRE2's own default work limit), small enough that a
// catastrophic pattern gives up within tens of milliseconds.
constexpr std::uint32_t matchLimit = 10'000'000;
constexpr std::uint32_t depthLimit = 10'000'000;
constexpr std::uint32_t heapLimitKib = 64 * 1024;
constexpr std::size_t jitStackStart = 32 * 1024;
constexpr std::size_t jitStackMax = 8 * 1024 * 1024;

struct CodeFree {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataFree {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct ContextFree {
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct JitStackFree {
  void operator()(pcre2_jit_stack* stack) const { pcre2_jit_stack_free(stack); }
};

}  // namespace

struct CompiledRegex::Engine {
  std::unique_ptr<pcre2_code, CodeFree> code;
  std::unique_ptr<pcre2_match_data, MatchDataFree> matchData;
  std::unique_ptr<pcre2_match_context, ContextFree> context;
  std::unique_ptr<pcre2_jit_stack, JitStackFree> jitStack;
  bool jitted = false;
  // Asked once: a search reads the groups of every match.
  std::uint32_t groupCount = 0;
};

CompiledRegex::CompiledRegex(std::string_view pattern, PatternSyntax syntax, LetterCase letterCase)
    : _engine(std::make_unique<Engine>()) {
  std::uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  // \C could end a match inside a character, and an edit there would split it. (A literal
  // pattern has no escapes, and PCRE2 refuses the option with it.)
  options |= syntax == PatternSyntax::literal ? PCRE2_LITERAL : PCRE2_NEVER_BACKSLASH_C;
  if (letterCase == LetterCase::ignored) options |= PCRE2_CASELESS;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  _engine->code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                    options, &errorCode, &errorOffset, nullptr));
  if (!_engine->code) return;
  // Without JIT support the interpreter runs the same pattern, only slower.
  _engine->jitted = pcre2_jit_compile(_engine->code.get(), PCRE2_JIT_COMPLETE) == 0;
  _engine->matchData.reset(pcre2_match_data_create_from_pattern(_engine->code.get(), nullptr));
  _engine->context.reset(pcre2_match_context_create(nullptr));
  if (!_engine->matchData || !_engine->context) {
    _engine->code.reset();
    return;
  }
  pcre2_pattern_info(_engine->code.get(), PCRE2_INFO_CAPTURECOUNT, &_engine->groupCount);
  pcre2_set_match_limit(_engine->context.get(), matchLimit);
  pcre2_set_depth_limit(_engine->context.get(), depthLimit);
  pcre2_set_heap_limit(_engine->context.get(), heapLimitKib);
  if (_engine->jitted) {
    _engine->jitStack.reset(pcre2_jit_stack_create(jitStackStart, jitStackMax, nullptr));
    if (_engine->jitStack)
      pcre2_jit_stack_assign(_engine->context.get(), nullptr, _engine->jitStack.get());
  }
}

CompiledRegex::~CompiledRegex() = default;

bool CompiledRegex::compiled() const {
  return _engine->code != nullptr;
}

RegexHit CompiledRegex::find(std::string_view text, std::int64_t from, std::int64_t subjectEnd) {
  if (!compiled()) return {};
  const auto size = static_cast<std::int64_t>(text.size());
  const std::int64_t end = subjectEnd < 0 || subjectEnd > size ? size : subjectEnd;
  if (from < 0) from = 0;
  if (from > end) return {};
  // The JIT's own entry skips checks that a compiled pattern and these arguments never need.
  const auto match = _engine->jitted ? pcre2_jit_match : pcre2_match;
  const int rc = match(_engine->code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()),
                       static_cast<PCRE2_SIZE>(end), static_cast<PCRE2_SIZE>(from), 0,
                       _engine->matchData.get(), _engine->context.get());
  if (rc == PCRE2_ERROR_NOMATCH) return {};
  if (rc < 0) return {RegexOutcome::stopped};
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(_engine->matchData.get());
  const auto start = static_cast<std::int64_t>(ovector[0]);
  const auto stop = static_cast<std::int64_t>(ovector[1]);
  // \K can report a start behind the end; such a match has no text to show or replace.
  if (start > stop || start < from) return {RegexOutcome::stopped};
  return {RegexOutcome::found, start, stop};
}

std::uint32_t CompiledRegex::groupCount() const {
  return compiled() ? _engine->groupCount : 0;
}

CaptureTexts CompiledRegex::captures(std::string_view text) const {
  CaptureTexts groups;
  if (!compiled()) return groups;
  const std::uint32_t groupCount = _engine->groupCount;
  const std::uint32_t pairs = pcre2_get_ovector_count(_engine->matchData.get());
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(_engine->matchData.get());
  groups.reserve(groupCount);
  for (std::uint32_t group = 1; group <= groupCount; ++group) {
    const PCRE2_SIZE start = group < pairs ? ovector[2 * group] : PCRE2_UNSET;
    const PCRE2_SIZE stop = group < pairs ? ovector[2 * group + 1] : PCRE2_UNSET;
    if (start == PCRE2_UNSET || stop == PCRE2_UNSET || start > stop || stop > text.size()) {
      groups.emplace_back(std::nullopt);
    } else {
      groups.emplace_back(std::string(text.substr(start, stop - start)));
    }
  }
  return groups;
}

}  // namespace zanfo::editor
