/*
 * Supplies the function-local statics behind the no-op engine: an empty language list and one
 * shared engine, each built on first use.
 */
#include "editor/view_model/no_op_syntax_engine.h"

namespace zanfo::editor {

const std::vector<std::string>& NoOpSyntaxEngine::getSupportedLanguages() const {
  static const std::vector<std::string> none;
  return none;
}

const std::shared_ptr<SyntaxEngine>& noOpSyntaxEngine() {
  static const std::shared_ptr<SyntaxEngine> engine = std::make_shared<NoOpSyntaxEngine>();
  return engine;
}

}  // namespace zanfo::editor
