#include "platform/mongo/no_terminal_prompts.h"

#include <openssl/ui.h>

#include <mutex>

namespace zanfo::platform {
namespace {

// Every question fails unanswered: OpenSSL's pass phrase reader then reports that it could not
// get one. Nothing is opened or written, so no prompt reaches a terminal either.
int answerNothing(UI*, UI_STRING*) {
  return 0;
}

}  // namespace

void keepOpenSslOffTheTerminal() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Lives as long as the process: OpenSSL keeps using the default method it is given.
    UI_METHOD* silent = UI_create_method("Zanfo: no terminal questions");
    if (silent == nullptr) return;
    UI_method_set_reader(silent, answerNothing);
    UI_set_default_method(silent);
  });
}

}  // namespace zanfo::platform
