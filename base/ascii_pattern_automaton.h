#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/ascii_pattern_marks.h"

// The Aho–Corasick automaton of a set of patterns over ASCII-folded bytes, with what each state
// needs to answer, in constant time, the longest occurrence that ends where the text has brought
// it. Built in time linear in the patterns' total length; a state keeps no 256-wide table (the
// patterns may hold a million bytes), only the start, which nearly every mismatch falls back to.

namespace zanfo {

class AsciiPatternAutomaton {
 public:
  using State = std::uint32_t;
  static constexpr State kStart = 0;

  explicit AsciiPatternAutomaton(std::span<const AsciiPattern> patterns);

  // The state after `byte`: the longest suffix of the text read that begins some pattern.
  State next(State state, char byte) const;

  // How many bytes the state's suffix holds.
  std::size_t depth(State state) const { return nodes_[state].depth; }

  // The longest pattern that counts anywhere among those that end in `state`'s suffix, or 0.
  std::size_t longestAnywhere(State state) const { return nodes_[state].longestAnywhere; }

  // Where the text ends a word right after `state`'s suffix: the longest word pattern ending
  // there that starts at a word's start, or 0. Whether the whole suffix starts a word is the
  // text's to say (the byte in front of it); for a shorter pattern the suffix holds that byte.
  std::size_t longestAsAWord(State state, bool suffixStartsAWord) const {
    const Node& node = nodes_[state];
    return node.endsAsAWord && suffixStartsAWord ? node.depth : node.longestInnerWord;
  }

 private:
  struct Node {
    State parent = kStart;
    State failure = kStart;
    std::uint32_t depth = 0;
    std::uint32_t longestAnywhere = 0;
    // The longest word pattern among the proper suffixes that the node's own bytes precede by no
    // ASCII letter or digit: inside the node's string, so the text needs no second look.
    std::uint32_t longestInnerWord = 0;
    unsigned char byte = 0;  // folded, the last of the node's string
    bool endsAnywhere = false;
    bool endsAsAWord = false;
  };

  // The child of `parent` (not the start) along folded `byte`, or kStart where there is none.
  State child(State parent, unsigned char byte) const;
  std::size_t slotOf(State parent, unsigned char byte) const;
  void addEdge(State child);

  // `patternThrough[s]` is a pattern whose first depth(s) bytes spell state s.
  void addPattern(std::uint32_t index, const AsciiPattern& pattern,
                  std::vector<std::uint32_t>& patternThrough);
  void linkByDepth(std::span<const AsciiPattern> patterns,
                   const std::vector<std::uint32_t>& patternThrough);
  void settle(State state, std::string_view spelling);

  std::vector<Node> nodes_;
  std::array<State, 256> startEdges_{};
  // The other edges, open-addressed by (parent, byte); a slot holds the child, whose node
  // says whose child along which byte it is, so a slot takes four bytes. 0 is free: the start
  // is nobody's child.
  std::vector<State> slots_;
  int slotBits_ = 0;
};

}  // namespace zanfo
