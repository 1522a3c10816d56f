#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "native_view/src/lib/kolt_editor.h"

namespace zanfo::editor::native {

// One argument of a recorded native call: a handle, a number, a text or a view.
using FfiArg = std::variant<KoltEditorHandle, double, std::string, const QWidget*>;

// One call of the native interface as the recorder saw it: the method's name and its arguments
// in declared order.
struct FfiCall {
  std::string method;
  std::vector<FfiArg> args;
  friend bool operator==(const FfiCall&, const FfiCall&) = default;
};

// "setCursor(1, 80, 58.5, 0)": handles and numbers in their shortest exact decimal form, texts
// in double quotes with backslash, quote and line breaks escaped, views as "view" or "null".
std::string describeCall(const FfiCall& call);

}  // namespace zanfo::editor::native
