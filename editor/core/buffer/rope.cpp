/*
 * Arranges the pieces of a piece table as a tree whose nodes cache their byte and line break
 * counts. Lookups by offset descend the tree and use these counts to pass over whole subtrees.
 * Line lookups and text extraction instead walk the pieces in order and stop once they have their
 * answer. The bytes themselves stay in the table's buffers, so the tree and the table have to
 * describe the same pieces, and the cached counts have to agree with them.
 */
#include "editor/core/buffer/rope.h"

#include <algorithm>

#include "base/module_set_up.h"

namespace zanfo::editor {

// The leaf holds the given list itself, not a copy. If that list changes later, the leaf's counts
// stay as they were until updateNodeCounts runs on it again.
RopeNodePtr createLeafNode(PieceListPtr pieces) {
  auto leaf = std::make_shared<RopeNode>();
  leaf->kind = NodeKind::leaf;
  leaf->pieces = std::move(pieces);
  updateNodeCounts(*leaf);
  return leaf;
}

RopeNodePtr createInternalNode(std::vector<RopeNodePtr> children) {
  auto node = std::make_shared<RopeNode>();
  node->kind = NodeKind::internal;
  node->children = std::move(children);
  updateNodeCounts(*node);
  return node;
}

// Adds up one level only and takes the children's cached counts as they are. After a change in a
// leaf, its ancestors therefore have to be updated from the bottom up, or the root's totals will
// be wrong.
void updateNodeCounts(RopeNode& node) {
  std::int64_t chars = 0;
  std::int64_t breaks = 0;
  if (node.kind == NodeKind::leaf) {
    for (const PieceRef& piece : *node.pieces) {
      chars += piece->len;
      breaks += piece->lineBreakCount;
    }
  } else {
    for (const RopeNodePtr& child : node.children) {
      chars += child->charCount;
      breaks += child->lineBreakCount;
    }
  }
  node.charCount = chars;
  node.lineBreakCount = breaks;
}

Rope::Rope(std::shared_ptr<PieceTable> pieceTable) : _pieceTable(std::move(pieceTable)) {
  const PieceListPtr& pieces = _pieceTable->pieces();
  // An empty table gets a leaf with an empty list of its own, so there is a root to read counts
  // from even without text.
  _root = pieces->empty() ? createLeafNode(std::make_shared<PieceList>()) : buildTree(pieces);
}

RopeNodePtr Rope::buildTree(const PieceListPtr& pieces) {
  // A short list becomes the root leaf as it is, so the table and the leaf share one list. A
  // longer one is cut into new lists, and then only the piece records are shared.
  if (pieces->size() <= maxNodeEntries) return createLeafNode(pieces);
  std::vector<RopeNodePtr> leaves;
  for (std::size_t from = 0; from < pieces->size(); from += maxNodeEntries) {
    const std::size_t to = std::min(from + maxNodeEntries, pieces->size());
    leaves.push_back(createLeafNode(
        std::make_shared<PieceList>(pieces->begin() + static_cast<std::ptrdiff_t>(from),
                                    pieces->begin() + static_cast<std::ptrdiff_t>(to))));
  }
  return buildFromNodes(std::move(leaves));
}

// Groups the nodes level by level until one parent can hold them all. With room for M entries, 2M
// + 1 nodes become two parents and the lone last node, so branches may differ in depth. The loop
// ends only if M is at least 2, since groups of one would never shrink the list.
RopeNodePtr Rope::buildFromNodes(std::vector<RopeNodePtr> nodes) {
  while (nodes.size() > maxNodeEntries) {
    std::vector<RopeNodePtr> parents;
    for (std::size_t from = 0; from < nodes.size(); from += maxNodeEntries) {
      const std::size_t to = std::min(from + maxNodeEntries, nodes.size());
      if (to - from == 1) {
        parents.push_back(nodes[from]);  // a lone last node moves up unwrapped
      } else {
        parents.push_back(createInternalNode(
            std::vector<RopeNodePtr>(nodes.begin() + static_cast<std::ptrdiff_t>(from),
                                     nodes.begin() + static_cast<std::ptrdiff_t>(to))));
      }
    }
    nodes = std::move(parents);
  }
  if (nodes.size() == 1) return nodes.front();
  return createInternalNode(std::move(nodes));
}

// An offset on the border of two pieces belongs to the start of the later one. With pieces of 3
// and 4 bytes, offset 3 gives piece 1 at 0, while 7, the end of the text, is left to
// findEndPosition and gives piece 1 at 4.
std::optional<PieceLocation> Rope::findByOffset(std::int64_t offset) const {
  if (offset < 0 || offset > _root->charCount) return std::nullopt;
  if (offset == _root->charCount) return findEndPosition();
  PieceLocation location;
  RopeNodePtr node = _root;
  std::int64_t remaining = offset;
  while (node->kind == NodeKind::internal) {
    if (node->children.empty()) return std::nullopt;
    std::size_t index = 0;
    for (; index < node->children.size(); ++index) {
      // The strict comparison also passes over empty children, which hold no byte to point at.
      if (remaining < node->children[index]->charCount) break;
      remaining -= node->children[index]->charCount;
    }
    // Reached only if the children's counts add up to no more than the remaining offset, which
    // cannot happen while the cached counts agree. The search then settles on the end of the last
    // child.
    if (index == node->children.size()) {
      index = node->children.size() - 1;
      remaining = node->children[index]->charCount;
    }
    // The path runs from the root down to the leaf's parent, each node with the index of the child
    // taken. It stays empty when the root is a leaf.
    location.path.push_back({node, static_cast<std::int64_t>(index)});
    node = node->children[index];
  }
  location.leaf = node;
  const PieceList& pieces = *node->pieces;
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    if (remaining < pieces[index]->len) {
      location.pieceIndex = static_cast<std::int64_t>(index);
      location.offsetInPiece = remaining;
      return location;
    }
    remaining -= pieces[index]->len;
  }
  if (pieces.empty()) return std::nullopt;
  location.pieceIndex = static_cast<std::int64_t>(pieces.size() - 1);
  location.offsetInPiece = pieces.back()->len;
  return location;
}

PieceLocation Rope::findEndPosition() const {
  PieceLocation location;
  RopeNodePtr node = _root;
  while (node->kind == NodeKind::internal && !node->children.empty()) {
    const auto last = static_cast<std::int64_t>(node->children.size() - 1);
    location.path.push_back({node, last});
    node = node->children.back();
  }
  location.leaf = node;
  // Without any piece, the location still names the leaf but keeps its default index and offset.
  if (node->kind == NodeKind::leaf && !node->pieces->empty()) {
    location.pieceIndex = static_cast<std::int64_t>(node->pieces->size() - 1);
    location.offsetInPiece = node->pieces->back()->len;
  }
  return location;
}

std::int64_t Rope::findLineStart(std::int64_t line) const {
  if (line <= 0) return 0;
  // A line past the last one gives the end of the text here, whereas LineIndex::getLineStart gives
  // the start of the last line.
  if (line > _root->lineBreakCount) return _root->charCount;
  std::int64_t remaining = line;
  std::int64_t result = 0;
  walkPieces([&](const PieceRef& piece) {
    if (remaining <= 0) return false;
    if (piece->lineBreakCount < remaining) {
      remaining -= piece->lineBreakCount;
      result += piece->len;
      return true;
    }
    const std::string& buffer = _pieceTable->bufferOf(*piece);
    for (std::int64_t i = 0; i < piece->len && remaining > 0; ++i) {
      if (buffer[static_cast<std::size_t>(piece->start + i)] == '\n' && --remaining == 0) {
        result += i + 1;
        return false;
      }
    }
    result += piece->len;
    return true;
  });
  return result;
}

std::int64_t Rope::findOffsetLine(std::int64_t offset) const {
  if (offset <= 0) return 0;
  if (offset >= _root->charCount) return _root->lineBreakCount;
  std::int64_t line = 0;
  std::int64_t pos = 0;
  walkPieces([&](const PieceRef& piece) {
    if (pos + piece->len <= offset) {
      line += piece->lineBreakCount;
      pos += piece->len;
      return true;
    }
    line += countLineBreaks(_pieceTable->bufferOf(*piece), piece->start, offset - pos);
    return false;
  });
  return line;
}

std::string Rope::getText(std::int64_t start, std::int64_t end) const {
  if (start >= end || start >= _root->charCount) return {};
  end = std::min(end, _root->charCount);
  std::string result;
  // A negative start reads from 0, so it must not enlarge the reservation; with an end at or below
  // 0 nothing is appended.
  if (end > 0) result.reserve(static_cast<std::size_t>(end - std::max<std::int64_t>(start, 0)));
  std::int64_t pos = 0;
  walkPieces([&](const PieceRef& piece) {
    const std::int64_t pieceBegin = pos;
    pos += piece->len;
    if (pos <= start) return true;
    if (pieceBegin >= end) return false;
    // Turns the range into positions within this piece. For a range from 2 to 5 over two pieces of
    // 3 bytes, the first gives 2 to 3 and the second 0 to 2.
    const std::int64_t from = std::max<std::int64_t>(start - pieceBegin, 0);
    const std::int64_t to = std::min(end - pieceBegin, piece->len);
    result.append(_pieceTable->bufferOf(*piece), static_cast<std::size_t>(piece->start + from),
                  static_cast<std::size_t>(to - from));
    return pos < end;
  });
  return result;
}

std::string Rope::getFullText() const {
  return getText(0, _root->charCount);
}

void Rope::walkPieces(const PieceVisitor& visitor) const {
  walkNode(*_root, visitor);
}

bool Rope::walkNode(const RopeNode& node, const PieceVisitor& visitor) const {
  if (node.kind == NodeKind::leaf) {
    for (const PieceRef& piece : *node.pieces) {
      if (!visitor(piece)) return false;
    }
    return true;
  }
  for (const RopeNodePtr& child : node.children) {
    // A visitor's false is passed up through each level, so it ends the whole walk and not just
    // the current leaf.
    if (!walkNode(*child, visitor)) return false;
  }
  return true;
}

// The list is new but its records are those of the leaves, so changing a piece through it changes
// the tree's text without updating any counts.
PieceListPtr Rope::collectAllPieces() const {
  auto pieces = std::make_shared<PieceList>();
  walkPieces([&](const PieceRef& piece) {
    pieces->push_back(piece);
    return true;
  });
  return pieces;
}

RopeSnapshot Rope::snapshot() const {
  RopeSnapshot snapshot;
  walkPieces([&](const PieceRef& piece) {
    // Copies the record by value, so later changes to the shared piece don't reach the snapshot.
    snapshot.pieces.push_back(*piece);
    return true;
  });
  snapshot.addBufferLength = static_cast<std::int64_t>(_pieceTable->addBuffer().size());
  snapshot.charCount = _root->charCount;
  snapshot.lineBreakCount = _root->lineBreakCount;
  return snapshot;
}

// Text appended after the snapshot stays in the add buffer, and the restored pieces simply don't
// point to it. Their starts remain valid because appending moves nothing. New records are made, so
// the same snapshot can be restored again after further edits.
void Rope::restoreSnapshot(const RopeSnapshot& snapshot) {
  auto pieces = std::make_shared<PieceList>();
  pieces->reserve(snapshot.pieces.size());
  for (const Piece& piece : snapshot.pieces)
    pieces->push_back(std::make_shared<Piece>(piece));
  // The table and the tree are replaced together, because both must describe the same pieces;
  // buildTree also works out the counts anew.
  _pieceTable->setPieces(pieces);
  _root = pieces->empty() ? createLeafNode(std::make_shared<PieceList>()) : buildTree(pieces);
}

void initCoreBufferRope() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreBufferRope");
}

}  // namespace zanfo::editor
