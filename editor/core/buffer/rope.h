#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/core/buffer/piece_table.h"

namespace zanfo::editor {

// The most pieces a leaf and the most children an internal node is built with.
inline constexpr std::size_t maxNodeEntries = 32;

enum class NodeKind { leaf, internal };

// A node caches the byte and line-break counts of the text below it. The counts are stored, not
// computed on read: whoever changes a node's list calls updateNodeCounts on it and its ancestors.
struct RopeNode {
  NodeKind kind = NodeKind::leaf;
  PieceListPtr pieces;                              // leaf only
  std::vector<std::shared_ptr<RopeNode>> children;  // internal only
  std::int64_t charCount = 0;
  std::int64_t lineBreakCount = 0;
};

using RopeNodePtr = std::shared_ptr<RopeNode>;

struct PathEntry {
  RopeNodePtr node;
  std::int64_t childIndex = 0;
};

// Where an offset lies: a piece of a leaf and the way down to that leaf, the root's entry first.
struct PieceLocation {
  std::int64_t pieceIndex = 0;
  std::int64_t offsetInPiece = 0;
  RopeNodePtr leaf;
  std::vector<PathEntry> path;
};

struct RopeSnapshot {
  std::vector<Piece> pieces;
  std::int64_t addBufferLength = 0;
  std::int64_t charCount = 0;
  std::int64_t lineBreakCount = 0;
};

// Keeps the given list as the leaf's pieces (shared, not copied).
RopeNodePtr createLeafNode(PieceListPtr pieces);
RopeNodePtr createInternalNode(std::vector<RopeNodePtr> children);
// Recounts one level deep from the node's own list.
void updateNodeCounts(RopeNode& node);

// The pieces of a piece table arranged in a shallow, wide tree, answering position questions
// without assembling the text.
class Rope {
 public:
  explicit Rope(std::shared_ptr<PieceTable> pieceTable);
  // A copy would share nodes that editing changes in place.
  Rope(const Rope&) = delete;
  Rope& operator=(const Rope&) = delete;
  Rope(Rope&&) = default;
  Rope& operator=(Rope&&) = default;

  static RopeNodePtr buildTree(const PieceListPtr& pieces);
  static RopeNodePtr buildFromNodes(std::vector<RopeNodePtr> nodes);

  // None for an offset outside [0, length] and for an empty leaf.
  std::optional<PieceLocation> findByOffset(std::int64_t offset) const;
  PieceLocation findEndPosition() const;
  std::int64_t findLineStart(std::int64_t line) const;
  std::int64_t findOffsetLine(std::int64_t offset) const;
  std::string getText(std::int64_t start, std::int64_t end) const;
  std::string getFullText() const;

  using PieceVisitor = std::function<bool(const PieceRef&)>;
  // Visits pieces in text order until the visitor answers false.
  void walkPieces(const PieceVisitor& visitor) const;
  bool walkNode(const RopeNode& node, const PieceVisitor& visitor) const;
  PieceListPtr collectAllPieces() const;

  RopeSnapshot snapshot() const;
  void restoreSnapshot(const RopeSnapshot& snapshot);

  std::int64_t totalChars() const { return _root->charCount; }
  std::int64_t totalLineBreaks() const { return _root->lineBreakCount; }
  const RopeNodePtr& root() const { return _root; }
  const std::shared_ptr<PieceTable>& pieceTable() const { return _pieceTable; }

  // Editing: insertion adds one "add" piece, deletion trims, cuts or removes pieces.
  void insert(std::int64_t offset, std::string_view text);
  std::string remove(std::int64_t offset, std::int64_t length);
  PieceListPtr deletePiecesInRange(const PieceList& pieces, std::int64_t offset,
                                   std::int64_t length) const;
  void appendPiece(const PieceRef& piece);
  void prependPiece(const PieceRef& piece);
  void maybeRebalance(const RopeNodePtr& leaf, const std::vector<PathEntry>& path);
  void splitInternal(const std::vector<PathEntry>& path, std::size_t level);

 private:
  void recountPath(const std::vector<PathEntry>& path, std::int64_t fromLevel);
  PieceRef makePiece(BufferType type, std::int64_t start, std::int64_t len) const;

  RopeNodePtr _root;
  std::shared_ptr<PieceTable> _pieceTable;
};

void initCoreBufferRope();

}  // namespace zanfo::editor
