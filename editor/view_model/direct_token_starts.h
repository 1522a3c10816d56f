#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/text_difference.h"
#include "editor/view_model/direct_code_tokenizer.h"
#include "editor/view_model/rendered_line.h"

namespace zanfo::editor {

// Where the direct code tokenizer's tokens of one long line start, one kept at least every
// kStride bytes where the tokens are that short, with the block-comment state the line starts in
// and the one it hands on. The tokens of any part of the line are read from the kept start before
// the part (direct_code_walker.h), and after an edit of the line the tokens are read again from
// the last start the edit cannot have moved only until they fall in step with those behind it:
// a token that starts where one started before, moved by the edit. So colouring the part of a
// line of megabytes in view costs about the part and the edit, not the line.
class DirectTokenStarts {
 public:
  static constexpr std::int64_t kStride = 4096;

  // `stride` is how far apart the kept starts are at least (tests keep them closer).
  DirectTokenStarts(std::string_view text, int inBlockComment, const DirectTokenizerState& state,
                    std::int64_t stride = kStride);

  // After `difference` made `text` of the line the starts were found in.
  void edited(std::string_view text, const TextDifference& difference,
              const DirectTokenizerState& state);

  // The tokens that meet the part, whole, as a pass over the whole line gives them, and the
  // state the line hands on.
  DirectCodeLine tokensMeeting(std::string_view text, LinePart part,
                               const DirectTokenizerState& state) const;

  int startState() const { return startState_; }

 private:
  // Reads on from the kept start at `from` (the last one kept), keeping starts, until `inStep`
  // says a start reached is one whose tokens from there on are known (then answers it), or the
  // line ends (then its state is the one handed on).
  template <typename InStep>
  std::int64_t readOn(std::string_view text, std::int64_t from, const DirectTokenizerState& state,
                      InStep inStep);

  // Ascending, the first 0.
  std::vector<std::int64_t> starts_;
  std::int64_t stride_;
  int startState_ = 0;
  int endState_ = 0;
};

}  // namespace zanfo::editor
