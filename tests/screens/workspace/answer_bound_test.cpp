// A collection without end, of documents whose text and BSON grow at different rates: the answer
// stops with all it keeps (its text and its BSON) within its bound of bytes, not a document
// sooner, and the results say it was cut.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/mongo/mongo_client.h"
#include "runtime/run_loop.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/results_heading.h"
#include "screens/workspace/workspace_widgets.h"
#include "services/service_state.h"
#include "shell_state/module_state.h"
#include "workspace_fixture.h"

namespace zanfo::workspace::testing {
namespace {

using ::testing::ElementsAre;

struct Shape {
  const char* coll;
  void (*fill)(bson_t*);  // after the document's "_id"
};

// The bytes the answer's document at `index` adds to it: its text with the comma before it,
// and its BSON.
std::int64_t documentBytes(const platform::FindAnswer& answer, std::size_t index) {
  const platform::DocumentSpan& span = answer.documents->at(index);
  return span.end - span.begin + 1 + span.bsonEnd - span.bsonBegin;
}

class AnswerBoundTest : public WorkspaceFixture {};

TEST_F(AnswerBoundTest, AnEndlessCollectionOfAnyShapeStopsAtTheBytesItKeepsAndSaysItWasCut) {
  const Shape shapes[] = {
      // A text a little longer than its BSON.
      {"small", [](bson_t* d) { BSON_APPEND_UTF8(d, "name", "item"); }},
      // Text and BSON alike.
      {"longStrings",
       [](bson_t* d) { BSON_APPEND_UTF8(d, "text", std::string(10000, 'a').c_str()); }},
      // Two bytes of text and about nine of BSON for each integer.
      {"smallIntegers",
       [](bson_t* d) {
         bson_t values;
         BSON_APPEND_ARRAY_BEGIN(d, "values", &values);
         for (int i = 0; i < 1000; ++i)
           BSON_APPEND_INT32(&values, std::to_string(i).c_str(), i % 10);
         bson_append_array_end(d, &values);
       }},
  };
  for (const Shape& shape : shapes) {
    for (int n = 0; n < 3; ++n) {
      bson_t* document = bson_new();
      BSON_APPEND_INT32(document, "_id", n);
      shape.fill(document);
      server_.insert("shop", shape.coll, document);
      bson_destroy(document);
    }
    server_.serveEndlessly("shop", shape.coll);
  }
  server_.setBatchSize(1000);
  connect();
  const platform::AnswerBound bound{100000, std::int64_t{1} << 20};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.coll);
    const auto found = services::serviceState()
                           .mongoClient->database("shop")
                           .collection(shape.coll)
                           .find("{}", bound);
    runtime::waitInPlace(found);
    ASSERT_TRUE(found.isFulfilled()) << found.error();
    platform::FindAnswer answer = found.value();
    ASSERT_TRUE(answer.documents.has_value());
    const std::size_t count = answer.documents->size();
    ASSERT_GT(count, 0u);
    std::int64_t kept = 0;
    for (const std::string& piece : answer.pieces)
      kept += static_cast<std::int64_t>(piece.size());
    for (const std::string& piece : answer.bsonPieces)
      kept += static_cast<std::int64_t>(piece.size());
    EXPECT_TRUE(answer.cut);
    EXPECT_LE(kept, bound.keptBytes);
    // Every document is as long as the others: the next one would have passed the bound.
    EXPECT_GT(kept + documentBytes(answer, count - 1), bound.keptBytes);

    shell_state::moduleState().currentDatabase = "shop";
    shell_state::moduleState().currentCollection = shape.coll;
    renderResults(std::move(answer));
    EXPECT_THAT(childTexts(workspaceWidgets().resultsList),
                ElementsAre("(shop." + std::string(shape.coll) + "|~|" +
                                documentCountText(static_cast<std::int64_t>(count)) + ")",
                            cutAnswerText(static_cast<std::int64_t>(count)), ::testing::_));
    EXPECT_EQ(renderedDocumentCount(), static_cast<std::int64_t>(count));
  }
}

}  // namespace
}  // namespace zanfo::workspace::testing
