/*
 * Checks the rope, a tree whose leaves hold lists of pieces and whose nodes store the character
 * and line break counts below them. The tests build tables with chosen piece lengths, so that the
 * shape of the tree and the edges between pieces are known beforehand. They cover building,
 * lookups, snapshots, insertions that split nodes, and deletions. Several also pin down when the
 * piece table's own list follows the tree, which depends on whether a leaf shares that list.
 */
#include "editor/core/buffer/rope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zanfo::editor {
namespace {

// A rope over `text` cut into pieces of the given lengths (a zero length makes an empty piece).
std::shared_ptr<PieceTable> tableOfPieces(const std::string& text,
                                          const std::vector<std::int64_t>& lengths) {
  // The lengths should add up to the size of the text, as the pieces are laid end to end from
  // offset 0.
  auto table = std::make_shared<PieceTable>(text);
  auto pieces = std::make_shared<PieceList>();
  std::int64_t start = 0;
  for (const std::int64_t len : lengths) {
    // Each piece gets the break count of its own range, because the rope adds these counts up and
    // does not read the text for them.
    pieces->push_back(std::make_shared<Piece>(
        Piece{BufferType::original, start, len, countLineBreaks(text, start, len)}));
    start += len;
  }
  // The list has to be in place before a Rope is built over the table, since the tree is made from
  // it.
  table->setPieces(pieces);
  return table;
}

// With one byte a piece, an offset is also the index of its piece, which makes the expected tree
// shapes easy to work out.
std::shared_ptr<PieceTable> tableOfOneBytePieces(std::size_t count) {
  return tableOfPieces(std::string(count, 'x'), std::vector<std::int64_t>(count, 1));
}

// Returns how many levels below the given node the leaf for `offset` lies, or -1 when the offset
// is not inside the text.
int depthOf(const RopeNode& node, std::int64_t offset, int depth = 0) {
  if (node.kind == NodeKind::leaf) return depth;
  for (const RopeNodePtr& child : node.children) {
    if (offset < child->charCount) return depthOf(*child, offset, depth + 1);
    // The offset becomes relative to the next child. With leaves of 32 and 1 bytes, offset 32
    // turns into 0 in the second leaf.
    offset -= child->charCount;
  }
  return -1;
}

TEST(Rope, EmptyTableGivesAnEmptyRootLeaf) {
  auto table = std::make_shared<PieceTable>("");
  Rope rope(table);
  EXPECT_EQ(rope.root()->kind, NodeKind::leaf);
  EXPECT_NE(rope.root()->pieces, table->pieces()) << "a new list, not the table's";
  const auto location = rope.findByOffset(0);
  // Offset 0 is found even in an empty rope, at index 0 of a list without pieces, so a caller must
  // not read a piece there unchecked.
  ASSERT_TRUE(location.has_value());
  EXPECT_EQ(location->pieceIndex, 0);
  EXPECT_EQ(location->offsetInPiece, 0);
  EXPECT_TRUE(location->path.empty());
  EXPECT_FALSE(rope.findByOffset(1).has_value());
  EXPECT_EQ(rope.getText(0, 5), "");
  EXPECT_EQ(rope.findLineStart(0), 0);
  EXPECT_EQ(rope.findLineStart(1), 0);
  EXPECT_EQ(rope.findOffsetLine(3), 0);
}

TEST(Rope, TreeShapeFollowsTheNodeCapacity) {
  // A leaf holds up to 32 pieces, so 32 fit into a single root leaf and the 33rd makes an internal
  // root over two leaves.
  auto table32 = tableOfOneBytePieces(32);
  Rope rope32(table32);
  EXPECT_EQ(rope32.root()->kind, NodeKind::leaf);
  EXPECT_EQ(rope32.root()->pieces, table32->pieces()) << "one leaf over the table's own list";

  Rope rope33(tableOfOneBytePieces(33));
  ASSERT_EQ(rope33.root()->kind, NodeKind::internal);
  ASSERT_EQ(rope33.root()->children.size(), 2u);
  EXPECT_EQ(rope33.root()->children[0]->pieces->size(), 32u);
  EXPECT_EQ(rope33.root()->children[1]->pieces->size(), 1u);

  // 1025 pieces make 33 leaves, grouped as 32 and 1. The single last leaf is not wrapped in a node
  // of its own, so offset 1024 lies one level higher than offset 0.
  Rope rope1025(tableOfOneBytePieces(1025));
  EXPECT_EQ(depthOf(*rope1025.root(), 0), 2);
  EXPECT_EQ(depthOf(*rope1025.root(), 1024), 1);
  EXPECT_EQ(rope1025.totalChars(), 1025);
  EXPECT_EQ(rope1025.getFullText(), std::string(1025, 'x'));
}

TEST(Rope, BuildFromNodesOfOneOrNone) {
  RopeNodePtr leaf = createLeafNode(std::make_shared<PieceList>());
  EXPECT_EQ(Rope::buildFromNodes({leaf}), leaf);
  // No nodes at all give an internal node without children and not an empty leaf, so its kind has
  // to be checked before `pieces` is used.
  RopeNodePtr empty = Rope::buildFromNodes({});
  EXPECT_EQ(empty->kind, NodeKind::internal);
  EXPECT_TRUE(empty->children.empty());
  EXPECT_EQ(empty->charCount, 0);
}

// An offset where two pieces meet belongs to the start of the later one. Only the end of the text
// is given as an offset just past a piece's last byte.
TEST(Rope, FindByOffsetOnPieceBoundaries) {
  Rope rope(tableOfPieces("abcd", {2, 2}));
  auto location = rope.findByOffset(2);
  ASSERT_TRUE(location);
  EXPECT_EQ(location->pieceIndex, 1);
  EXPECT_EQ(location->offsetInPiece, 0);
  location = rope.findByOffset(4);
  ASSERT_TRUE(location);
  EXPECT_EQ(location->pieceIndex, 1);
  EXPECT_EQ(location->offsetInPiece, 2);
  EXPECT_FALSE(rope.findByOffset(5));
  EXPECT_FALSE(rope.findByOffset(-1));

  Rope withEmpty(tableOfPieces("abcd", {2, 0, 2}));
  location = withEmpty.findByOffset(2);
  ASSERT_TRUE(location);
  EXPECT_EQ(location->pieceIndex, 2) << "a piece of length 0 is passed over";
}

TEST(Rope, LineLookupsOnAFourByteText) {
  Rope rope(tableOfPieces("a\nb\n", {1, 2, 1}));
  EXPECT_EQ(rope.findLineStart(1), 2);
  EXPECT_EQ(rope.findLineStart(2), 4);
  EXPECT_EQ(rope.findLineStart(3), 4);
  EXPECT_EQ(rope.findLineStart(-2), 0);
  EXPECT_EQ(rope.findOffsetLine(1), 0);
  EXPECT_EQ(rope.findOffsetLine(2), 1);
  EXPECT_EQ(rope.findOffsetLine(4), 2);
  EXPECT_EQ(rope.findOffsetLine(-1), 0);
}

// Both ends are clamped to the text, and a range that is empty or reversed gives an empty string.
TEST(Rope, GetTextClampsItsRange) {
  Rope rope(tableOfPieces("wxyz", {1, 1, 2}));
  EXPECT_EQ(rope.getText(1, 100), "xyz");
  EXPECT_EQ(rope.getText(-5, 2), "wx");
  EXPECT_EQ(rope.getText(2, 2), "");
  EXPECT_EQ(rope.getText(4, 6), "");
  EXPECT_EQ(rope.getText(3, 1), "");
}

TEST(Rope, WalkStopsWhenTheVisitorSaysSo) {
  Rope rope(tableOfOneBytePieces(100));
  int visited = 0;
  rope.walkPieces([&](const PieceRef&) {
    ++visited;
    return false;
  });
  // The first false must stop the whole walk, not just the leaf it is in: the 100 pieces are
  // spread over several leaves.
  EXPECT_EQ(visited, 1);
  EXPECT_EQ(rope.collectAllPieces()->size(), 100u);
}

TEST(Rope, SnapshotAndRestoreCopyThePieces) {
  auto table = std::make_shared<PieceTable>("hello world");
  Rope rope(table);
  const RopeSnapshot snapshot = rope.snapshot();
  EXPECT_EQ(snapshot.charCount, 11);
  rope.insert(5, ",");
  rope.remove(0, 1);
  // Taken after the edits, so the check below shows that a restore leaves the added "," in the
  // buffer.
  const auto addLength = table->addBuffer().size();
  rope.restoreSnapshot(snapshot);
  EXPECT_EQ(rope.getFullText(), "hello world");
  EXPECT_EQ(table->addBuffer().size(), addLength) << "the add buffer is not cut back";
  // After a restore the root is one leaf that shares the table's new list, so the change made to
  // the front piece next goes through both.
  EXPECT_EQ(rope.root()->pieces, table->pieces());
  table->pieces()->front()->len = 1;
  EXPECT_EQ(snapshot.pieces.front().len, 11) << "restored records are copies";
}

// Appends go to the add buffer in the order of the calls, "ab", "cd", "_", "|", while the pieces
// follow the order of the text. The two orders differ as soon as something is inserted before the
// end.
TEST(Rope, InsertionsPlacePiecesWithoutMerging) {
  auto table = std::make_shared<PieceTable>("");
  Rope rope(table);
  rope.insert(0, "");
  EXPECT_TRUE(table->addBuffer().empty());
  rope.insert(0, "ab");
  ASSERT_EQ(rope.root()->pieces->size(), 1u);
  EXPECT_EQ(*rope.root()->pieces->front(), (Piece{BufferType::add, 0, 2, 0}));
  rope.insert(2, "cd");
  rope.insert(0, "_");
  EXPECT_EQ(rope.root()->pieces->size(), 3u) << "the previous add piece is not extended";
  rope.insert(3, "|");  // where two pieces meet
  EXPECT_EQ(rope.root()->pieces->size(), 4u);
  EXPECT_EQ(rope.getFullText(), "_ab|cd");
  // A negative offset inserts nothing, yet the text has already gone into the add buffer, as the
  // last check shows.
  rope.insert(-1, "zz");
  EXPECT_EQ(rope.getFullText(), "_ab|cd");
  EXPECT_EQ(table->addBuffer(), "abcd_|zz");
}

// Offset 3 cuts the piece into "a\nb" and "c\nd" around the "X". Each part must count its own
// single break, or the total of 2 would be wrong.
TEST(Rope, InsertionInsideAPieceRecountsBothParts) {
  Rope rope(std::make_shared<PieceTable>("a\nbc\nd"));
  rope.insert(3, "X");
  const PieceList& pieces = *rope.root()->pieces;
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0]->lineBreakCount, 1);
  EXPECT_EQ(pieces[2]->lineBreakCount, 1);
  EXPECT_EQ(rope.totalLineBreaks(), 2);
}

TEST(Rope, FullLeafSplitsInHalves) {
  Rope rope(tableOfOneBytePieces(32));
  // Adding at the end makes 33 pieces; the first half takes 16 and the second the remaining 17.
  rope.insert(32, "y");
  ASSERT_EQ(rope.root()->kind, NodeKind::internal);
  EXPECT_EQ(rope.root()->children[0]->pieces->size(), 16u);
  EXPECT_EQ(rope.root()->children[1]->pieces->size(), 17u);

  // 31 pieces of one byte and one of two make a full leaf over 33 bytes. Offset 32 falls inside
  // the last piece, which adds two pieces at once: 34, split as 17 and 17.
  Rope cut(tableOfPieces(std::string(33, 'x'), [] {
    std::vector<std::int64_t> lengths(31, 1);
    lengths.push_back(2);
    return lengths;
  }()));
  cut.insert(32, "y");  // inside the last piece: it becomes three
  EXPECT_EQ(cut.root()->children[0]->pieces->size(), 17u);
  EXPECT_EQ(cut.root()->children[1]->pieces->size(), 17u);
}

TEST(Rope, SplitsRunUpwardAndAddOneLevel) {
  Rope rope(tableOfOneBytePieces(32 * 32));  // a root over 32 full leaves
  ASSERT_EQ(rope.root()->children.size(), 32u);
  // The first leaf overflows and splits, which gives the root 33 children. The root then splits
  // into 16 and 17 under a new root.
  rope.insert(5, "y");
  ASSERT_EQ(rope.root()->kind, NodeKind::internal);
  ASSERT_EQ(rope.root()->children.size(), 2u);
  EXPECT_EQ(rope.root()->children[0]->children.size(), 16u);
  EXPECT_EQ(rope.root()->children[1]->children.size(), 17u);
  EXPECT_EQ(rope.totalChars(), 32 * 32 + 1);
  EXPECT_EQ(rope.getText(4, 7), "xyx");
}

TEST(Rope, DeletionsThatChangeNothing) {
  auto table = std::make_shared<PieceTable>("abcd");
  Rope rope(table);
  // Keeps the pointer and not the contents, to show that a deletion of nothing does not even
  // replace the table's list.
  const PieceListPtr before = table->pieces();
  EXPECT_EQ(rope.remove(1, 0), "");
  EXPECT_EQ(rope.remove(1, -1), "");
  EXPECT_EQ(rope.remove(-1, 2), "");
  EXPECT_EQ(rope.remove(4, 2), "");
  EXPECT_EQ(table->pieces(), before);
  EXPECT_EQ(rope.remove(2, 10), "cd");
  EXPECT_EQ(rope.getFullText(), "ab");
  // Here offset + count would exceed the type's range, so the count has to be clamped against what
  // is left of the text.
  EXPECT_EQ(rope.remove(1, INT64_MAX), "b") << "a count as large as the type allows clamps";
  EXPECT_EQ(rope.getFullText(), "a");
}

TEST(Rope, EmptiedLeafStaysAndLaterEditsWork) {
  Rope rope(tableOfOneBytePieces(33));  // leaves of 32 pieces and 1
  // The second leaf loses its only piece but stays in the tree with a count of 0, and later
  // lookups and insertions have to cope with it.
  EXPECT_EQ(rope.remove(32, 1), "x");
  ASSERT_EQ(rope.root()->children.size(), 2u);
  EXPECT_TRUE(rope.root()->children[1]->pieces->empty());
  EXPECT_EQ(rope.totalChars(), 32);
  EXPECT_EQ(rope.pieceTable()->pieces()->size(), 32u);
  rope.insert(32, "tail");
  EXPECT_EQ(rope.getText(30, 40), "xxtail");
  // The 34 bytes take the whole first leaf and the first two bytes of "tail", so one deletion
  // crosses leaves and cuts a piece.
  EXPECT_EQ(rope.remove(0, 34), std::string(32, 'x') + "ta");
  EXPECT_EQ(rope.getFullText(), "il");
  // Once no text is left the tree shrinks to a single empty leaf, and there the next insertion is
  // accepted at any offset, here 3.
  EXPECT_EQ(rope.remove(0, 5), "il");
  EXPECT_EQ(rope.root()->kind, NodeKind::leaf);
  EXPECT_TRUE(rope.root()->pieces->empty());
  EXPECT_TRUE(rope.pieceTable()->pieces()->empty());
  rope.insert(3, "again");
  EXPECT_EQ(rope.getFullText(), "again");
}

// A table with one piece gives one leaf over the table's own list, so the cut into "a", "X" and
// "bc" shows there. With 40 pieces the leaves have separate lists.
TEST(Rope, InsertionShowsInTheTablesListOnlyWhenTheLeafSharesIt) {
  auto shared = std::make_shared<PieceTable>("abc");
  Rope one(shared);
  one.insert(1, "X");
  EXPECT_EQ(shared->pieces()->size(), 3u);

  auto separate = tableOfOneBytePieces(40);
  Rope many(separate);
  many.insert(1, "X");
  EXPECT_EQ(separate->pieces()->size(), 40u);
  // The tree has 41 pieces by now and the table still lists the old 40. Deleting the first one
  // leaves 40 in the tree, and this time the table's list holds the "X" as well.
  many.remove(0, 1);
  EXPECT_EQ(separate->pieces()->size(), 40u) << "a deletion hands the table all pieces";
}

TEST(Rope, DeletePiecesInRangeCutsAndDrops) {
  Rope rope(tableOfPieces("abcdef", {3, 3}));
  const PieceList pieces = *rope.collectAllPieces();
  // Cuts the "b" out of "abc" and leaves "a" and "c" as two new records. The later calls use the
  // same `pieces`, so the original records must keep their lengths.
  PieceListPtr inside = rope.deletePiecesInRange(pieces, 1, 1);
  ASSERT_EQ(inside->size(), 3u);
  EXPECT_EQ(*(*inside)[0], (Piece{BufferType::original, 0, 1, 0}));
  EXPECT_EQ(*(*inside)[1], (Piece{BufferType::original, 2, 1, 0}));
  EXPECT_EQ((*inside)[2], pieces[1]) << "untouched pieces stay the same records";
  PieceListPtr whole = rope.deletePiecesInRange(pieces, 0, 3);
  ASSERT_EQ(whole->size(), 1u);
  EXPECT_EQ((*whole)[0], pieces[1]);
  // Everything from offset 4 on goes: the first piece stays whole and "def" shrinks to "d", which
  // starts at 3 in the buffer.
  PieceListPtr rest = rope.deletePiecesInRange(pieces, 4, INT64_MAX);
  ASSERT_EQ(rest->size(), 2u);
  EXPECT_EQ(*(*rest)[1], (Piece{BufferType::original, 3, 1, 0}));
}

}  // namespace
}  // namespace zanfo::editor
