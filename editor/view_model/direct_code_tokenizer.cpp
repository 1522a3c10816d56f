/*
 * Runs the shared line walker in two forms: one collects coloured spans, the other only follows
 * token boundaries, so both reach the same block-comment state for a line.
 */
#include "editor/view_model/direct_code_tokenizer.h"

#include "editor/view_model/direct_code_walker.h"

namespace zanfo::editor {

DirectCodeLine directTokenizeCodeLine(std::string_view text, int inBlockComment,
                                      const DirectTokenizerState& state) {
  direct_code::Walker<true> walker(text, state);
  // Must come before takeTokens(), which moves out the spans this pass builds.
  const int endState = walker.run(inBlockComment);
  return {walker.takeTokens(), endState};
}

std::vector<LineToken> directTokenizeLine(std::string_view text, int inBlockComment) {
  return directTokenizeCodeLine(text, inBlockComment, directTokenizerState()).tokens;
}

int directBlockCommentStateAfter(std::string_view text, int inBlockComment,
                                 const DirectTokenizerState& state) {
  return direct_code::Walker<false>(text, state).run(inBlockComment);
}

}  // namespace zanfo::editor
