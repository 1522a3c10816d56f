#pragma once

#include <string>

namespace zanfo::editor {

// One colour per kind of token. Colours are "#rrggbb" or "#rrggbbaa" texts. The kinds whose
// names are C++ keywords carry a trailing underscore.
struct TokenColors {
  std::string keyword;
  std::string string;
  std::string comment;
  std::string variableName;
  std::string typeName;
  std::string functionName;
  std::string number;
  std::string operator_;
  std::string punctuation;
  std::string regexp;
  std::string tagName;
  std::string attributeName;
  std::string attributeValue;
  std::string heading;
  std::string link;
  std::string meta;
  std::string builtin;
  std::string atom;
  std::string bool_;
  std::string special;
  std::string definition;
  std::string property;
  std::string namespace_;
  std::string className;
  std::string labelName;
  std::string macroName;
  std::string literal;
  std::string inserted;
  std::string deleted;
  std::string changed;
  std::string invalid;
};

// The colours of the editor's surfaces, the token colours and the font settings. The built-in
// themes are shared constants; a caller that wants another builds its own complete record.
struct EditorTheme {
  std::string background;
  std::string foreground;
  std::string selectionBackground;
  std::string cursorColor;
  std::string lineHighlight;
  std::string gutterBackground;
  std::string gutterForeground;
  TokenColors tokens;
  std::string diffAddedBackground;
  std::string diffDeletedBackground;
  std::string diffModifiedBackground;
  std::string errorForeground;
  std::string warningForeground;
  std::string infoForeground;
  std::string ghostTextForeground;
  std::string aiAnnotationBackground;
  // The line background of fenced code blocks in markdown; a theme that does not set it keeps
  // the dark one.
  std::string codeBlockBackground = "#282830";
  std::string fontFamily;
  double fontSize = 14;
  double fontWeight = 400;
  double lineHeight = 1.5;
  double letterSpacing = 0;
};

}  // namespace zanfo::editor
