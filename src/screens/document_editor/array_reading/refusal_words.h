#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "screens/document_editor/array_reading/reading_part.h"

namespace zanfo::document_editor {

// Two of the partners the best readings give an edited element, and what each would store (its
// type and value bytes).
struct UntoldElement {
  std::size_t edited = 0;
  Partner first;
  Partner second;
  std::string firstStores;
  std::string secondStores;
};

// The words that name an element whose best readings store it differently, after the array's
// name: "element [1] could replace stored element [1] or be new, which would store it as Int64 8
// or as Int32 8; " and what to do. Of a stored element's copies alike in bytes (`storedKind`
// numbers them, -1 for one of its own), the one nearest the edited element is named. Where both
// keep a stored element (`lookAlikes`: elements that show alike but are stored differently), the
// words say so in place of what they store.
std::string untoldWords(UntoldElement element, const std::vector<int>& storedKind, bool lookAlikes);

// A stored value's type and value bytes as the words name it: its type, then its value as the
// editor shows it, cut short where it is long ("Int32 15", "Double 15.0"); a string that is not
// UTF-8, which the editor shows with U+FFFD, by its bytes ("String that is not UTF-8 (bytes
// 61 ff)").
std::string describeStored(const std::string& typeAndValue);

// Two different values as the words name them, "<first> or as <second>": where they would read
// alike (a NaN and another NaN, long values cut alike), each with its bytes in hex from where
// they differ.
std::string describeBoth(const std::string& first, const std::string& second);

// The refusal where the reading stops past its bounds (kTooManyChangesToPair), naming the edited
// elements it could not read, editedFrom to editedEnd - 1, or where none stands there (elements
// removed alone) the stored ones, storedFrom to storedEnd - 1; and how many changes a step may
// hold.
std::string tooManyChangesWords(std::size_t editedFrom, std::size_t editedEnd,
                                std::size_t storedFrom, std::size_t storedEnd);

}  // namespace zanfo::document_editor
