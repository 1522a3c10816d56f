/*
 * Edits the piece tree without moving stored text: insertion appends the new bytes to the add
 * buffer and puts a piece for them into a leaf, and removal only narrows, cuts or drops pieces. A
 * change goes down to one leaf while noting the path, then recounts the leaf and its ancestors
 * from the bottom up, since each count is taken from the level below. After an insertion an
 * overfull leaf is halved, which can pass splits up to the root. A removal that spans several
 * pieces instead rebuilds the tree from a filtered piece list.
 */
#include <algorithm>

#include "editor/core/buffer/checked_offsets.h"
#include "editor/core/buffer/rope.h"

namespace zanfo::editor {

// The stretch must lie inside the chosen buffer; its line breaks are counted afresh, so a cut
// costs a scan of the parts it makes.
PieceRef Rope::makePiece(BufferType type, std::int64_t start, std::int64_t len) const {
  const std::string& buffer =
      type == BufferType::original ? _pieceTable->originalBuffer() : _pieceTable->addBuffer();
  return std::make_shared<Piece>(Piece{type, start, len, countLineBreaks(buffer, start, len)});
}

// Runs from the deepest level to the root because updateNodeCounts reads only the direct children.
// A negative fromLevel, as an empty path gives, does nothing.
void Rope::recountPath(const std::vector<PathEntry>& path, std::int64_t fromLevel) {
  for (std::int64_t level = fromLevel; level >= 0; --level) {
    updateNodeCounts(*path[static_cast<std::size_t>(level)].node);
  }
}

void Rope::insert(std::int64_t offset, std::string_view text) {
  if (text.empty()) return;
  const std::int64_t start = _pieceTable->appendToAddBuffer(text);
  const auto length = static_cast<std::int64_t>(text.size());
  auto piece = std::make_shared<Piece>(
      Piece{BufferType::add, start, length, countLineBreaks(text, 0, length)});
  // With no text in the tree the offset is not consulted. An internal root can still stand over
  // emptied leaves, so it is replaced by a single leaf.
  if (_root->charCount == 0) {
    if (_root->kind == NodeKind::leaf) {
      _root->pieces = std::make_shared<PieceList>(PieceList{piece});
      updateNodeCounts(*_root);
    } else {
      _root = createLeafNode(std::make_shared<PieceList>(PieceList{piece}));
    }
    return;
  }
  if (offset >= _root->charCount) {
    appendPiece(piece);
    return;
  }
  if (offset == 0) {
    prependPiece(piece);
    return;
  }
  std::optional<PieceLocation> location = findByOffset(offset);
  if (!location) return;  // a negative offset: the text stays in the add buffer, unreferenced
  PieceList& pieces = *location->leaf->pieces;
  const auto index = static_cast<std::size_t>(location->pieceIndex);
  // Holds its own reference, because the list's entry is overwritten below while target is still
  // being read.
  const PieceRef target = pieces[index];
  const std::int64_t k = location->offsetInPiece;
  const auto at = pieces.begin() + static_cast<std::ptrdiff_t>(index);
  if (k == 0) {
    pieces.insert(at, piece);
  } else if (k == target->len) {
    pieces.insert(at + 1, piece);
  } else {
    // The target is replaced, not altered. With start 100, len 10 and k 4, left covers 100 to 103
    // and right starts at 104 with len 6; the new piece goes between them.
    PieceRef left = makePiece(target->bufferType, target->start, k);
    PieceRef right = makePiece(target->bufferType, target->start + k, target->len - k);
    *at = left;
    pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(index) + 1, {piece, right});
  }
  updateNodeCounts(*location->leaf);
  recountPath(location->path, static_cast<std::int64_t>(location->path.size()) - 1);
  maybeRebalance(location->leaf, location->path);
}

// Follows the last child at each level, so every internal node must have one. The noted indexes
// let a split place its right half correctly.
void Rope::appendPiece(const PieceRef& piece) {
  std::vector<PathEntry> path;
  RopeNodePtr node = _root;
  while (node->kind == NodeKind::internal) {
    path.push_back({node, static_cast<std::int64_t>(node->children.size()) - 1});
    node = node->children.back();
  }
  node->pieces->push_back(piece);
  updateNodeCounts(*node);
  recountPath(path, static_cast<std::int64_t>(path.size()) - 1);
  maybeRebalance(node, path);
}

void Rope::prependPiece(const PieceRef& piece) {
  std::vector<PathEntry> path;
  RopeNodePtr node = _root;
  while (node->kind == NodeKind::internal) {
    path.push_back({node, 0});
    node = node->children.front();
  }
  node->pieces->insert(node->pieces->begin(), piece);
  updateNodeCounts(*node);
  recountPath(path, static_cast<std::int64_t>(path.size()) - 1);
  maybeRebalance(node, path);
}

// The path must lead to this leaf with current child indexes. A leaf of 33 pieces keeps 16 and
// hands 17 to a new right sibling.
void Rope::maybeRebalance(const RopeNodePtr& leaf, const std::vector<PathEntry>& path) {
  PieceList& pieces = *leaf->pieces;
  if (pieces.size() <= maxNodeEntries) return;
  const auto half = static_cast<std::ptrdiff_t>(pieces.size() / 2);
  RopeNodePtr right =
      createLeafNode(std::make_shared<PieceList>(pieces.begin() + half, pieces.end()));
  pieces.erase(pieces.begin() + half, pieces.end());
  updateNodeCounts(*leaf);
  if (path.empty()) {
    _root = createInternalNode({leaf, right});
    return;
  }
  const PathEntry& parentEntry = path.back();
  RopeNode& parent = *parentEntry.node;
  parent.children.insert(parent.children.begin() + parentEntry.childIndex + 1, right);
  updateNodeCounts(parent);
  if (parent.children.size() > maxNodeEntries) {
    splitInternal(path, path.size() - 1);
  } else {
    // The parent is already recounted, so this starts one level above it.
    recountPath(path, static_cast<std::int64_t>(path.size()) - 2);
  }
}

// Halves the node at this level and calls itself for the parent if that overflows in turn.
// Splitting the root puts a new root above both halves, which is how the tree gains height.
void Rope::splitInternal(const std::vector<PathEntry>& path, std::size_t level) {
  const RopeNodePtr& node = path[level].node;
  auto& children = node->children;
  const auto half = static_cast<std::ptrdiff_t>(children.size() / 2);
  RopeNodePtr right =
      createInternalNode(std::vector<RopeNodePtr>(children.begin() + half, children.end()));
  children.erase(children.begin() + half, children.end());
  updateNodeCounts(*node);
  if (level == 0) {
    _root = createInternalNode({node, right});
    return;
  }
  // This index still holds after the split below, which added a child to the node but moved
  // nothing in its parent.
  const PathEntry& parentEntry = path[level - 1];
  RopeNode& parent = *parentEntry.node;
  parent.children.insert(parent.children.begin() + parentEntry.childIndex + 1, right);
  updateNodeCounts(parent);
  if (parent.children.size() > maxNodeEntries) {
    splitInternal(path, level - 1);
  } else {
    recountPath(path, static_cast<std::int64_t>(level) - 2);
  }
}

std::string Rope::remove(std::int64_t offset, std::int64_t length) {
  if (length <= 0 || offset < 0 || offset >= _root->charCount) return {};
  // Cuts the range at the end of the text: offset 8 and length 5 in 10 bytes give 2.
  const std::int64_t count = std::min(length, _root->charCount - offset);
  // Must be read before any piece changes, as the tree then no longer leads to these bytes.
  std::string removed = getText(offset, offset + count);
  std::optional<PieceLocation> location = findByOffset(offset);
  if (location && !location->leaf->pieces->empty()) {
    PieceList& pieces = *location->leaf->pieces;
    const auto index = static_cast<std::size_t>(location->pieceIndex);
    Piece& piece = *pieces[index];
    const std::int64_t k = location->offsetInPiece;
    // A range inside one piece is handled in its leaf, and the tree keeps its shape.
    if (k + count <= piece.len) {
      const std::string& buffer = _pieceTable->bufferOf(piece);
      if (k == 0 && count == piece.len) {
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(index));
      } else if (k == 0) {
        piece.start += count;
        piece.len -= count;
        piece.lineBreakCount = countLineBreaks(buffer, piece.start, piece.len);
      } else if (k + count == piece.len) {
        piece.len = k;
        piece.lineBreakCount = countLineBreaks(buffer, piece.start, piece.len);
      } else {
        // Made before the piece is shortened, since it is computed from the old len. With start
        // 20, len 10, k 3 and count 4, the tail starts at 27 with len 3 and the piece keeps 3.
        PieceRef tail = makePiece(piece.bufferType, piece.start + k + count, piece.len - k - count);
        piece.len = k;
        piece.lineBreakCount = countLineBreaks(buffer, piece.start, piece.len);
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(index) + 1, tail);
      }
      updateNodeCounts(*location->leaf);
      recountPath(location->path, static_cast<std::int64_t>(location->path.size()) - 1);
      _pieceTable->setPieces(collectAllPieces());
      return removed;
    }
  }
  // The range runs past the located piece, so the whole list is filtered and the tree built anew,
  // at a cost that grows with the number of pieces.
  PieceListPtr remaining = deletePiecesInRange(*collectAllPieces(), offset, count);
  _pieceTable->setPieces(remaining);
  _root = remaining->empty() ? createLeafNode(std::make_shared<PieceList>()) : buildTree(remaining);
  return removed;
}

// Leaves the given list and its pieces unchanged: pieces outside the range are shared with the
// result, and partly covered ones are replaced by new pieces.
PieceListPtr Rope::deletePiecesInRange(const PieceList& pieces, std::int64_t offset,
                                       std::int64_t length) const {
  const std::int64_t end = saturatingAdd(offset, length);
  auto result = std::make_shared<PieceList>();
  std::int64_t pos = 0;
  for (const PieceRef& piece : pieces) {
    const std::int64_t pieceEnd = pos + piece->len;
    if (pieceEnd <= offset || pos >= end) {
      result->push_back(piece);
    } else if (!(pos >= offset && pieceEnd <= end)) {
      // Both tests can hold for one piece, which then leaves two. For three pieces of 5 with
      // offset 3 and length 9, the first keeps 3 bytes, the second goes and the third skips 2.
      if (pos < offset) result->push_back(makePiece(piece->bufferType, piece->start, offset - pos));
      if (pieceEnd > end) {
        const std::int64_t skip = end - pos;
        result->push_back(makePiece(piece->bufferType, piece->start + skip, piece->len - skip));
      }
    }
    pos = pieceEnd;
  }
  return result;
}

}  // namespace zanfo::editor
