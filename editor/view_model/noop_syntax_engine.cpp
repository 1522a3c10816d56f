/*
 * Keeps the empty language list and the engine as function-local statics, so references to them
 * outlive the call.
 */
#include "editor/view_model/noop_syntax_engine.h"

namespace zanfo::editor {

const std::vector<std::string>& NoOpSyntaxEngine::getSupportedLanguages() const {
  static const std::vector<std::string> none;
  return none;
}

NoOpSyntaxEngine& noOpSyntaxEngine() {
  static NoOpSyntaxEngine engine;
  return engine;
}

}  // namespace zanfo::editor
