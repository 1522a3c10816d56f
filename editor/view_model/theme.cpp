/*
 * Defines the dark and light themes as constants and hands each out by reference. The two make
 * functions fill in a whole record, the getters build it once on first use and keep it, and the
 * set-up function calls both getters so that the themes exist before an editor asks for them.
 */
#include "editor/view_model/theme.h"

#include <atomic>

#include "base/module_set_up.h"

namespace zanfo::editor {
namespace {

// Designated initializers must stand in the order EditorTheme declares its fields, so a new colour
// goes at its declared place, in both themes. A field left out compiles and silently takes its
// default. The three diff backgrounds have eight hex digits here but six in the light theme, so
// whatever reads these strings must accept both lengths.
EditorTheme makeDarkTheme() {
  return {
      .background = "#1e1e1e",
      .foreground = "#d4d4d4",
      .selectionBackground = "#264f78",
      .cursorColor = "#aeafad",
      .lineHighlight = "#2a2d2e",
      .gutterBackground = "#1e1e1e",
      .gutterForeground = "#858585",
      .tokens =
          {
              .keyword = "#569cd6",
              .string = "#ce9178",
              .comment = "#6a9955",
              .variableName = "#9cdcfe",
              .typeName = "#4ec9b0",
              .functionName = "#dcdcaa",
              .number = "#b5cea8",
              .operator_ = "#d4d4d4",
              .punctuation = "#d4d4d4",
              .regexp = "#d16969",
              .tagName = "#569cd6",
              .attributeName = "#9cdcfe",
              .attributeValue = "#ce9178",
              .heading = "#4fc1ff",
              .link = "#3794ff",
              .meta = "#569cd6",
              .builtin = "#4ec9b0",
              .atom = "#569cd6",
              .bool_ = "#569cd6",
              .special = "#d7ba7d",
              .definition = "#dcdcaa",
              .property = "#9cdcfe",
              .namespace_ = "#4ec9b0",
              .className = "#4ec9b0",
              .labelName = "#c586c0",
              .macroName = "#dcdcaa",
              .literal = "#ce9178",
              .inserted = "#b5cea8",
              .deleted = "#ce9178",
              .changed = "#569cd6",
              .invalid = "#f44747",
          },
      .diffAddedBackground = "#2ea04333",
      .diffDeletedBackground = "#f8514933",
      .diffModifiedBackground = "#0078d433",
      .errorForeground = "#f44747",
      .warningForeground = "#cca700",
      .infoForeground = "#3794ff",
      .ghostTextForeground = "#6e7681",
      .aiAnnotationBackground = "#1a3a5c",
      .codeBlockBackground = "#282830",
      .fontFamily = "JetBrains Mono",
      .fontSize = 14,
      .fontWeight = 400,
      .lineHeight = 1.5,
      .letterSpacing = 0,
  };
}

// The font settings repeat those of the dark theme, so baseLineHeightOf gives 14 × 1.5 = 21 for
// either and a switch of theme keeps the row height. Changing the size or the line height in one
// theme alone ends that. Variable names, operators and punctuation share the plain foreground
// here, whereas the dark theme gives variable names a colour of their own.
EditorTheme makeLightTheme() {
  return {
      .background = "#ffffff",
      .foreground = "#24292e",
      .selectionBackground = "#0366d625",
      .cursorColor = "#24292e",
      .lineHighlight = "#f6f8fa",
      .gutterBackground = "#ffffff",
      .gutterForeground = "#959da5",
      .tokens =
          {
              .keyword = "#d73a49",
              .string = "#032f62",
              .comment = "#6a737d",
              .variableName = "#24292e",
              .typeName = "#6f42c1",
              .functionName = "#6f42c1",
              .number = "#005cc5",
              .operator_ = "#24292e",
              .punctuation = "#24292e",
              .regexp = "#032f62",
              .tagName = "#22863a",
              .attributeName = "#6f42c1",
              .attributeValue = "#032f62",
              .heading = "#005cc5",
              .link = "#0366d6",
              .meta = "#d73a49",
              .builtin = "#005cc5",
              .atom = "#005cc5",
              .bool_ = "#005cc5",
              .special = "#e36209",
              .definition = "#6f42c1",
              .property = "#005cc5",
              .namespace_ = "#6f42c1",
              .className = "#6f42c1",
              .labelName = "#d73a49",
              .macroName = "#6f42c1",
              .literal = "#032f62",
              .inserted = "#22863a",
              .deleted = "#d73a49",
              .changed = "#005cc5",
              .invalid = "#cb2431",
          },
      .diffAddedBackground = "#e6ffed",
      .diffDeletedBackground = "#ffeef0",
      .diffModifiedBackground = "#dbedff",
      .errorForeground = "#cb2431",
      .warningForeground = "#e36209",
      .infoForeground = "#0366d6",
      .ghostTextForeground = "#959da5",
      .aiAnnotationBackground = "#dbedff",
      // A code block on the light theme stays light, so that its dark text is readable.
      .codeBlockBackground = "#f0f0f0",
      .fontFamily = "JetBrains Mono",
      .fontSize = 14,
      .fontWeight = 400,
      .lineHeight = 1.5,
      .letterSpacing = 0,
  };
}

}  // namespace

// The static is initialised once even when threads make the first call together, and later calls
// return the same object. A holder may therefore keep the reference without owning anything.
const EditorTheme& darkTheme() {
  static const EditorTheme theme = makeDarkTheme();
  return theme;
}

const EditorTheme& lightTheme() {
  static const EditorTheme theme = makeLightTheme();
  return theme;
}

// The getters do not depend on this call: one used earlier builds its theme itself, and set-up
// then finds it ready. What this changes is when the work is done, not the result.
void initViewModelTheme() {
  static std::atomic<bool> setUp{false};
  // The returned references are dropped on purpose; the calls are made for the construction they
  // trigger.
  setUpModuleOnce(setUp, "initViewModelTheme", [] {
    darkTheme();
    lightTheme();
  });
}

}  // namespace zanfo::editor
