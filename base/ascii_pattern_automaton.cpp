#include "base/ascii_pattern_automaton.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "base/ascii_case.h"

namespace zanfo {
namespace {

std::size_t totalLength(std::span<const AsciiPattern> patterns) {
  std::size_t total = 0;
  for (const AsciiPattern& pattern : patterns)
    total += pattern.text.size();
  return total;
}

unsigned char folded(char byte) {
  return static_cast<unsigned char>(asciiLower(byte));
}

}  // namespace

AsciiPatternAutomaton::AsciiPatternAutomaton(std::span<const AsciiPattern> patterns) {
  // A state, a depth and a pattern's index each fit 32 bits, which halves the nodes' memory.
  const std::size_t total = totalLength(patterns);
  if (total >= std::numeric_limits<std::uint32_t>::max() ||
      patterns.size() >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("patterns too long to mark");
  }
  // Every byte of a pattern makes at most one node and one edge: room made once for them all
  // (the table at most three quarters full) is never moved, where a table that grew would place
  // each edge again, a cache miss each.
  slotBits_ = 2;
  while ((std::size_t{1} << slotBits_) < total + total / 3 + 1)
    ++slotBits_;
  slots_.assign(std::size_t{1} << slotBits_, kStart);
  nodes_.reserve(total + 1);
  nodes_.emplace_back();
  std::vector<std::uint32_t> patternThrough(1, 0);
  patternThrough.reserve(total + 1);
  for (std::size_t i = 0; i < patterns.size(); ++i)
    addPattern(static_cast<std::uint32_t>(i), patterns[i], patternThrough);
  linkByDepth(patterns, patternThrough);
}

void AsciiPatternAutomaton::addPattern(std::uint32_t index, const AsciiPattern& pattern,
                                       std::vector<std::uint32_t>& patternThrough) {
  if (pattern.text.empty()) return;
  State state = kStart;
  for (const char byte : pattern.text) {
    const unsigned char key = folded(byte);
    State next = state == kStart ? startEdges_[key] : child(state, key);
    if (next == kStart) {
      next = static_cast<State>(nodes_.size());
      Node node;
      node.parent = state;
      node.depth = nodes_[state].depth + 1;
      node.byte = key;
      nodes_.push_back(node);
      patternThrough.push_back(index);
      if (state == kStart) {
        startEdges_[key] = next;
      } else {
        addEdge(next);
      }
    }
    state = next;
  }
  Node& end = nodes_[state];
  (pattern.where == PatternStands::kAnywhere ? end.endsAnywhere : end.endsAsAWord) = true;
}

// A node's failure link and answers lean on nodes of smaller depth only, so taking the nodes by
// depth (counted, not compared) finds them settled.
void AsciiPatternAutomaton::linkByDepth(std::span<const AsciiPattern> patterns,
                                        const std::vector<std::uint32_t>& patternThrough) {
  std::size_t deepest = 0;
  for (const Node& node : nodes_)
    deepest = std::max<std::size_t>(deepest, node.depth);
  std::vector<std::uint32_t> firstAtDepth(deepest + 2, 0);
  for (const Node& node : nodes_)
    ++firstAtDepth[node.depth + 1];
  for (std::size_t depth = 1; depth < firstAtDepth.size(); ++depth)
    firstAtDepth[depth] += firstAtDepth[depth - 1];
  std::vector<State> byDepth(nodes_.size());
  for (State state = 0; state < nodes_.size(); ++state)
    byDepth[firstAtDepth[nodes_[state].depth]++] = state;

  for (const State state : byDepth) {
    if (state == kStart) continue;
    const State parent = nodes_[state].parent;
    if (parent != kStart)
      nodes_[state].failure = next(nodes_[parent].failure, static_cast<char>(nodes_[state].byte));
    settle(state, patterns[patternThrough[state]].text);
  }
}

void AsciiPatternAutomaton::settle(State state, std::string_view spelling) {
  Node& node = nodes_[state];
  const Node& suffix = nodes_[node.failure];
  node.longestAnywhere = node.endsAnywhere ? node.depth : suffix.longestAnywhere;
  // The longest proper suffix that is a word pattern is the failure node, when it is one;
  // shorter ones are the failure node's own inner answer, since the byte in front of each lies
  // inside the failure node's string as well.
  const char inFront = spelling[node.depth - suffix.depth - 1];
  node.longestInnerWord =
      suffix.endsAsAWord && !isAsciiAlphanumeric(inFront) ? suffix.depth : suffix.longestInnerWord;
}

AsciiPatternAutomaton::State AsciiPatternAutomaton::next(State state, char byte) const {
  const unsigned char key = folded(byte);
  for (; state != kStart; state = nodes_[state].failure) {
    const State found = child(state, key);
    if (found != kStart) return found;
  }
  return startEdges_[key];
}

std::size_t AsciiPatternAutomaton::slotOf(State parent, unsigned char byte) const {
  // Fibonacci hashing: the top bits of the product spread neighbouring keys apart.
  const std::uint64_t key = (static_cast<std::uint64_t>(parent) << 8) | byte;
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - slotBits_));
}

AsciiPatternAutomaton::State AsciiPatternAutomaton::child(State parent, unsigned char byte) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = slotOf(parent, byte);; at = (at + 1) & mask) {
    const State held = slots_[at];
    if (held == kStart) return kStart;
    if (nodes_[held].parent == parent && nodes_[held].byte == byte) return held;
  }
}

void AsciiPatternAutomaton::addEdge(State child) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = slotOf(nodes_[child].parent, nodes_[child].byte);
  while (slots_[at] != kStart)
    at = (at + 1) & mask;
  slots_[at] = child;
}

}  // namespace zanfo
