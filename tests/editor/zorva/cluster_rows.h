#pragma once

#include <string>
#include <vector>

#include "tests/editor/support/cluster_samples.h"

// The lines the real-view tests drive: each row's unit spelled cluster by cluster, a cluster
// being what the user sees as one character, with the cells it takes on screen. The tests read
// where the caret must stand from this table, not from the code that places it.
namespace zanfo::editor::zorva::testing {

struct Piece {
  std::string text;
  int cells;
};

struct Row {
  const char* name;
  std::vector<Piece> pieces;  // the unit, repeated to make a line
  // Also tried on a line of 2 MB.
  bool longLine = false;

  std::string unit() const {
    std::string text;
    for (const Piece& piece : pieces)
      text += piece.text;
    return text;
  }
  int unitCells() const {
    int cells = 0;
    for (const Piece& piece : pieces)
      cells += piece.cells;
    return cells;
  }
};

inline const std::string kAcuteE = CLUSTER_ACUTE_E;
inline const std::string kThumbsUpMediumTone = CLUSTER_THUMBS;
inline const std::string kFamily = CLUSTER_FAMILY;
inline const std::string kFlagTurkey = CLUSTER_FLAG;
inline const std::string kJamoSyllable = CLUSTER_JAMO;

inline const std::vector<Row> kRows = {
    {"ASCII", {{"n", 1}, {"a", 1}, {"m", 1}, {"e", 1}}, true},
    {"CJK", {{"\xE5\x90\x8D", 2}, {"\xE5\x89\x8D", 2}}, true},        // 名前
    {"emoji", {{"\xF0\x9F\x98\x80", 2}, {"\xE2\x98\x95", 2}}, true},  // 😀☕
    {"mixed",
     {{"a", 1}, {"\xE4\xB8\xAD", 2}, {"\xF0\x9F\x98\x80", 2}, {"\xC4\xB1", 1}, {kAcuteE, 1}},
     true},  // a中😀ıé
    {"Turkish letters",
     {{"\xC4\xB1", 1}, {"\xC4\xB0", 1}, {"\xC4\x9F", 1}, {"\xC5\x9F", 1}},
     true},  // ıİğş
    {"a combining accent", {{"c", 1}, {"a", 1}, {"f", 1}, {kAcuteE, 1}}},
    {"a skin tone", {{"x", 1}, {kThumbsUpMediumTone, 2}}},
    {"a ZWJ family", {{"x", 1}, {kFamily, 2}}, true},
    {"a flag", {{"x", 1}, {kFlagTurkey, 2}}},
    {"Hangul jamo", {{"x", 1}, {kJamoSyllable, 2}}},
    {"malformed bytes", {{"x", 1}, {"\xC0", 1}, {"\x80", 1}}},
};

}  // namespace zanfo::editor::zorva::testing
