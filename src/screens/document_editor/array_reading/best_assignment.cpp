/*
 * Finds a heaviest one-to-one pairing of rows with columns, then works out which other pairs occur
 * in equally heavy pairings. Weights are negated into costs, and rows are added one at a time
 * along cheapest paths while potentials keep every reduced cost from falling below zero. The final
 * potentials then serve a second purpose: pairs with zero reduced cost form a directed graph, and
 * its strongly connected parts show which pairs can be swapped in without losing weight.
 */
#include "screens/document_editor/array_reading/best_assignment.h"

#include <algorithm>
#include <limits>

namespace zanfo::document_editor {
namespace {

// Far above any sum of weights a caller gives (they stay below 2^52), far below overflow.
constexpr std::int64_t kBarred = std::int64_t{1} << 58;
// About eight times kBarred, so a barred cost still compares as smaller and the search can always
// pick a next column.
constexpr std::int64_t kInfinite = std::numeric_limits<std::int64_t>::max() / 4;

// Strongly connected parts of a small directed graph (Tarjan's, without recursion).
std::vector<std::size_t> componentsOf(const std::vector<std::vector<std::size_t>>& edges) {
  const std::size_t count = edges.size();
  constexpr std::size_t kUnseen = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> order(count, kUnseen);
  std::vector<std::size_t> low(count, 0);
  std::vector<std::size_t> component(count, kUnseen);
  std::vector<bool> onStack(count, false);
  std::vector<std::size_t> stack;
  // Stands in for the recursion, so the depth of the graph does not use up the call stack.
  std::vector<std::pair<std::size_t, std::size_t>> calls;  // node, next edge
  std::size_t seen = 0;
  std::size_t components = 0;
  for (std::size_t root = 0; root < count; ++root) {
    if (order[root] != kUnseen) continue;
    calls.emplace_back(root, 0);
    order[root] = low[root] = seen++;
    stack.push_back(root);
    onStack[root] = true;
    while (!calls.empty()) {
      auto& [node, next] = calls.back();
      if (next < edges[node].size()) {
        // The edge index moves on before emplace_back below, which may reallocate calls and leave
        // node and next dangling; the continue fetches them again.
        const std::size_t to = edges[node][next++];
        if (order[to] == kUnseen) {
          order[to] = low[to] = seen++;
          stack.push_back(to);
          onStack[to] = true;
          calls.emplace_back(to, 0);
        } else if (onStack[to]) {
          // Only nodes still on the stack count: one already given to a component cannot reach
          // back to this node.
          low[node] = std::min(low[node], order[to]);
        }
        continue;
      }
      // Copied because node refers into the entry that pop_back removes.
      const std::size_t done = node;
      calls.pop_back();
      if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[done]);
      // A node that reaches nothing older closes a component, made of everything above it on the
      // stack. With edges 0 to 1, 1 to 0 and 2 to 0, nodes 0 and 1 get component 0 and node 2 gets
      // component 1.
      if (low[done] != order[done]) continue;
      for (;;) {
        const std::size_t member = stack.back();
        stack.pop_back();
        onStack[member] = false;
        component[member] = components;
        if (member == done) break;
      }
      ++components;
    }
  }
  return component;
}

}  // namespace

BestAssignment bestAssignment(std::size_t size, const PairWeight& weight) {
  BestAssignment result;
  result.columnOf.assign(size, 0);
  result.inSome.assign(size * size, false);
  if (size == 0) return result;
  // Costs to bring down: the weights turned over, rows and columns numbered from 1 (0 is the
  // search's own).
  std::vector<std::int64_t> cost(size * size);
  for (std::size_t r = 0; r < size; ++r) {
    for (std::size_t c = 0; c < size; ++c) {
      const std::optional<std::int64_t> w = weight(r, c);
      cost[r * size + c] = w ? -*w : kBarred;
    }
  }
  const auto at = [&](std::size_t row, std::size_t column) {
    return cost[(row - 1) * size + (column - 1)];
  };
  std::vector<std::int64_t> rowPotential(size + 1, 0);
  std::vector<std::int64_t> columnPotential(size + 1, 0);
  // rowOf[c] is the row holding column c, 0 while it is free; way[c] is the column before c on the
  // cheapest path.
  std::vector<std::size_t> rowOf(size + 1, 0);
  std::vector<std::size_t> way(size + 1, 0);
  for (std::size_t row = 1; row <= size; ++row) {
    // Column 0 holds the new row for now, so the path can start from it like from any other
    // column.
    rowOf[0] = row;
    std::size_t column = 0;
    std::vector<std::int64_t> least(size + 1, kInfinite);
    std::vector<bool> used(size + 1, false);
    do {
      used[column] = true;
      const std::size_t from = rowOf[column];
      std::int64_t delta = kInfinite;
      std::size_t nextColumn = 0;
      for (std::size_t c = 1; c <= size; ++c) {
        if (used[c]) continue;
        const std::int64_t reduced = at(from, c) - rowPotential[from] - columnPotential[c];
        if (reduced < least[c]) {
          least[c] = reduced;
          way[c] = column;
        }
        if (least[c] < delta) {
          delta = least[c];
          nextColumn = c;
        }
      }
      // Raising the rows reached and lowering their columns by the same delta keeps held pairs at
      // zero reduced cost and brings nextColumn to zero as well.
      for (std::size_t c = 0; c <= size; ++c) {
        if (used[c]) {
          rowPotential[rowOf[c]] += delta;
          columnPotential[c] -= delta;
        } else {
          least[c] -= delta;
        }
      }
      column = nextColumn;
    } while (rowOf[column] != 0);
    // Walks the path back, each column taking the row of the one before it. With weights 5, 3 in
    // the first row and 4, 1 in the second, the first row moves from column 1 to column 2 and the
    // second takes column 1, for 7 in all instead of 6.
    do {
      const std::size_t before = way[column];
      rowOf[column] = rowOf[before];
      column = before;
    } while (column != 0);
  }
  for (std::size_t c = 1; c <= size; ++c)
    result.columnOf[rowOf[c] - 1] = c - 1;
  for (std::size_t r = 0; r < size; ++r)
    result.weight -= cost[r * size + result.columnOf[r]];

  // Tight pairs from rows to columns, the pairs held from columns back to their rows: a tight
  // pair not held lies in some best way exactly when a cycle runs through it.
  std::vector<std::vector<std::size_t>> edges(2 * size);
  for (std::size_t r = 1; r <= size; ++r) {
    for (std::size_t c = 1; c <= size; ++c) {
      // Barred pairs are left out whatever their reduced cost, so they can never be reported as
      // part of a best way.
      if (at(r, c) == kBarred || at(r, c) - rowPotential[r] - columnPotential[c] != 0) continue;
      if (result.columnOf[r - 1] == c - 1) {
        edges[size + c - 1].push_back(r - 1);
      } else {
        edges[r - 1].push_back(size + c - 1);
      }
    }
  }
  const std::vector<std::size_t> component = componentsOf(edges);
  for (std::size_t r = 0; r < size; ++r) {
    // A held pair has no edge leaving its row, so it is marked here. For two rows and columns of
    // equal weights, the two pairs not held close a cycle through both held ones, and all four are
    // marked.
    result.inSome[r * size + result.columnOf[r]] = true;
    for (const std::size_t to : edges[r])
      result.inSome[r * size + (to - size)] = component[r] == component[to];
  }
  return result;
}

}  // namespace zanfo::document_editor
