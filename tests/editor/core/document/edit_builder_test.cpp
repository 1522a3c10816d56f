/*
 * Checks the builder that collects edits until commit closes it. Positions are stored as given,
 * even negative ones, so checking them is left to whoever applies the list.
 */
#include "editor/core/document/edit_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zanfo::editor {
namespace {

TEST(EditBuilder, NewBuilderHasNoEdits) {
  EditBuilder builder;
  EXPECT_FALSE(builder.hasEdits());
  EXPECT_TRUE(builder.commit().empty());
}

TEST(EditBuilder, QueuesEditsUncheckedAndInOrder) {
  EditBuilder builder;
  builder.remove(5, 0);
  EXPECT_TRUE(builder.hasEdits());
  builder.insert(-3, "x");
  builder.replace(1, 2, "yz");
  const std::vector<TextEdit> expected{{5, 0, ""}, {-3, 0, "x"}, {1, 2, "yz"}};
  EXPECT_EQ(builder.commit(), expected);
}

TEST(EditBuilder, CommittedBuilderRefusesEdits) {
  EditBuilder builder;
  builder.insert(0, "a");
  const std::vector<TextEdit>& committed = builder.commit();
  // The plus turns the lambdas into plain function pointers of one type; without it each has its
  // own type and the braced list cannot be deduced.
  for (auto queue :
       {+[](EditBuilder& b) { b.insert(0, "b"); }, +[](EditBuilder& b) { b.remove(0, 1); },
        +[](EditBuilder& b) { b.replace(0, 1, "c"); }}) {
    try {
      queue(builder);
      // Reached only if the call did not throw, since otherwise a missing refusal would pass
      // unnoticed.
      ADD_FAILURE() << "expected a refusal";
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), "EditBuilder already committed");
    }
  }
  EXPECT_EQ(&builder.commit(), &committed) << "the same list, unchanged";
  EXPECT_EQ(committed.size(), 1u);
  EXPECT_TRUE(builder.hasEdits());
}

}  // namespace
}  // namespace zanfo::editor
