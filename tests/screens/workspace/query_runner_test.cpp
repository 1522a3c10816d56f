// Running a query against the wire-protocol test server: the checks and their messages, the
// filter, empty and failed answers, and what a query leaves behind.
#include "screens/workspace/query_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "nested_bson.h"
#include "platform/mongo/bson_document.h"
#include "runtime/run_loop.h"
#include "screens/workspace/result_list.h"
#include "screens/workspace/workspace_widgets.h"
#include "shell_state/module_state.h"
#include "support/turkish_locale.h"
#include "support/ui_input.h"
#include "ui/ui.h"
#include "workspace_fixture.h"

namespace zanfo::workspace::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Gives every test a shop.items collection of three documents with n from 1 to 3 and leaves
// connecting to the test, since one test needs to run unconnected. Outcomes are read back as text
// from the results list. A plain message stands there alone, while an answer starts with a header
// row that names the target and the number of documents.
class QueryRunnerTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    WorkspaceFixture::SetUp();
    server_.insertJson("shop", "items", R"({"_id":1,"name":"lamp","n":1})");
    server_.insertJson("shop", "items", R"({"_id":2,"name":"desk","n":2})");
    server_.insertJson("shop", "items", R"({"_id":3,"name":"sofa","n":3})");
  }
  std::vector<std::string> results() const { return childTexts(workspaceWidgets().resultsList); }
  std::vector<std::string> cardLabels() const {
    std::vector<std::string> labels;
    // The label is the first child of the card's first row, the row that also holds Edit and
    // Delete.
    for (std::int64_t i = 0; i < renderedDocumentCount(); ++i) {
      labels.push_back(ui::textOf(childAt(childAt(documentCardAt(i), 0), 0)));
    }
    return labels;
  }
  // The action is made from the field widgets and not from their text, so one action can be
  // pressed again after the fields change.
  ui::Action runQueryButton() const {
    const WorkspaceWidgets& w = workspaceWidgets();
    return makeRunQueryPressedAction(w.databaseField, w.collectionField, w.filterField);
  }
};

TEST_F(QueryRunnerTest, NotConnectedWinsOverEmptyNamesAndChangesNothing) {
  // Recording has to start before the query, as queryEvents() counts what was recorded.
  recordEvents();
  runQuery("", "", "{}");
  // Both names are empty as well, so this message shows that the connection is checked before the
  // names.
  EXPECT_THAT(results(), ElementsAre("Not connected to MongoDB."));
  EXPECT_EQ(shell_state::moduleState().currentFilter, "{}");
  // A query that was stopped by a check gets no target label, because it never became the current
  // one.
  EXPECT_TRUE(ui::isHidden(workspaceWidgets().queryTargetLabel));
  EXPECT_EQ(queryEvents(), 0);
  EXPECT_EQ(server_.commandCount("find"), 0);
}

TEST_F(QueryRunnerTest, QueryWithFilterShowsTheMatchingDocuments) {
  connect();
  recordEvents();
  // Matches the documents with n 2 and 3 and leaves out the lamp, so the count and the cards both
  // depend on the filter reaching the server.
  runQuery("shop", "items", R"({"n":{"$gte":2}})");
  EXPECT_EQ(childTexts(workspaceWidgets().resultsList)[0], "(shop.items|~|2 documents)");
  EXPECT_THAT(cardLabels(), ElementsAre("?", "?"));  // numeric identifiers have no label
  EXPECT_THAT(childTexts(documentCardAt(0)),
              ElementsAre("(?|~|Edit|Delete)", "(name|~|desk)", "(n|~|2)"));
  EXPECT_THAT(childTexts(documentCardAt(1)),
              ElementsAre("(?|~|Edit|Delete)", "(name|~|sofa)", "(n|~|3)"));

  const shell_state::ModuleState& state = shell_state::moduleState();
  EXPECT_EQ(state.currentDatabase, "shop");
  EXPECT_EQ(state.currentCollection, "items");
  EXPECT_EQ(state.currentFilter, R"({"n":{"$gte":2}})");
  EXPECT_EQ(ui::textOf(workspaceWidgets().queryTargetLabel), "shop.items");
  EXPECT_FALSE(ui::isHidden(workspaceWidgets().queryTargetLabel));
  // One event for one query that was sent.
  EXPECT_EQ(queryEvents(), 1);
}

// A collection without end (a cursor the server never closes): the query stops at the answer's
// bound, shows the documents read and says the rest was left out; the window keeps working.
TEST_F(QueryRunnerTest, ACollectionWithoutEndShowsTheFirstDocumentsAndSaysSo) {
  server_.serveEndlessly("shop", "items");
  // Large batches keep the round trips few: at 10,000 documents a batch, the bound of 100,000
  // takes ten.
  server_.setBatchSize(10000);
  connect();
  runQuery("shop", "items", "{}");
  // The list has three children here: the header, the notice and whatever holds the cards, which
  // the wildcard accepts unseen.
  EXPECT_THAT(results(),
              ElementsAre("(shop.items|~|100000 documents)",
                          "Showing the first 100,000 documents; narrow the filter to see the rest",
                          ::testing::_));
  // Card indexes start at 0, so the last card is 99999. That is 3 times 33333 with no remainder,
  // which lands on the first of the three documents, the lamp.
  EXPECT_EQ(renderedDocumentCount(), 100000);
  // The three documents round after round: the last one read is the first of them.
  EXPECT_EQ(describe(childAt(documentCardAt(99999), 1)), "(name|~|lamp)");
  // The server's cursor is still open when the query stops at its bound, so the client has to
  // close it, and does so once.
  EXPECT_EQ(server_.commandCount("killCursors"), 1);
}

TEST_F(QueryRunnerTest, WhileTheFindRunsTheListHoldsOnlyQuerying) {
  connect();
  // Without a delay the find could finish before any repaint, and the hook would see nothing.
  server_.setDelayMs("find", 80);
  std::vector<std::vector<std::string>> seen;
  runtime::setWaitRepaintHook([&] { seen.push_back(results()); });
  runQuery("shop", "items", "{}");
  // The hook writes to a local vector by reference and must not outlive it.
  runtime::setWaitRepaintHook({});
  ASSERT_FALSE(seen.empty());
  EXPECT_THAT(seen.front(), ElementsAre("Querying..."));
  EXPECT_EQ(childTexts(workspaceWidgets().resultsList)[0], "(shop.items|~|3 documents)");
}

TEST_F(QueryRunnerTest, EmptyResultShowsHeaderAndNoDocumentsCard) {
  connect();
  // No item has this name. An empty answer is not an error: the header still shows the target with
  // a count of 0.
  runQuery("shop", "items", R"({"name":"chair"})");
  EXPECT_THAT(results(),
              ElementsAre("(shop.items|~|0 documents)", "(No documents match the query.)"));
}

TEST_F(QueryRunnerTest, ErrorAnswerShowsItsMessageInACard) {
  connect();
  server_.failCommand("find", 2, "bad query shape");
  runQuery("shop", "items", "{}");
  const std::vector<std::string> shown = results();
  ASSERT_EQ(shown.size(), 1u);
  // The parentheses are how a card reads as text. Errors from the server come in a card, unlike
  // the messages of the checks made before sending, which are plain lines.
  EXPECT_THAT(shown[0], StartsWith("(Error: "));
  // A substring, because the client may put words of its own around the server's message.
  EXPECT_THAT(shown[0], HasSubstr("bad query shape"));
  // The query still became the current one.
  EXPECT_EQ(ui::textOf(workspaceWidgets().queryTargetLabel), "shop.items");
}

// A filter nested `levels` deep: {"a":{"a":...1...}}.
std::string nestedFilter(int levels) {
  // Each level adds one opening piece and one closing brace around the 1: two levels give
  // {"a":{"a":1}}.
  std::string text;
  for (int i = 0; i < levels; ++i)
    text += R"({"a":)";
  return text + "1" + std::string(static_cast<std::size_t>(levels), '}');
}

TEST_F(QueryRunnerTest, ADocumentTheWriterRefusesShowsWhyInItsPlaceAndTheOthersShow) {
  connect();
  server_.insertJson("shop", "things", R"({"_id":6,"name":"before"})");
  // 250 levels: deeper than the writer goes (and than libbson's JSON reader, so built as BSON).
  bson_t* document = bson_new();
  // A length of -1 makes libbson measure the key itself up to its terminating NUL.
  bson_append_int32(document, "_id", -1, 7);
  testsupport::appendNestedDocuments(document, 250);
  server_.insert("shop", "things", document);
  // The document still belongs to the test after the insert, so it is freed here.
  bson_destroy(document);
  server_.insertJson("shop", "things", R"({"_id":8,"name":"after"})");

  runQuery("shop", "things", "{}");
  // The header counts the document that can't be shown, since it was found and keeps its place in
  // the list.
  EXPECT_EQ(describe(childAt(workspaceWidgets().resultsList, 0)), "(shop.things|~|3 documents)");
  ASSERT_EQ(renderedDocumentCount(), 3);
  EXPECT_THAT(describe(documentCardAt(0)), HasSubstr("before"));
  // The placeholder names the document by its identifier, so the user can still tell which one it
  // is.
  EXPECT_EQ(describe(documentCardAt(1)),
            "(Cannot show the document {\"_id\":7}: it is nested deeper than 200 levels)");
  EXPECT_THAT(describe(documentCardAt(2)), HasSubstr("after"));
}

TEST_F(QueryRunnerTest, FilterThatIsNotAnExtendedJsonObjectIsNotSent) {
  connect();
  // A valid query first, to give the refused ones a current target and filter that they must leave
  // alone.
  runQuery("shop", "items", R"({"n":1})");
  // Taken after the valid query, whose own find is thereby not counted against the refused ones.
  // The same holds for the events recorded from here on.
  const int findsBefore = server_.commandCount("find");
  recordEvents();
  struct Case {
    std::string filter;
    std::string message;
  };
  constexpr const char* kTooDeep =
      "Invalid JSON: line 1, column 1: the text nests arrays and objects deeper than 512 levels";
  // Columns count from 1, and an unexpected end is reported just past the last character: {"a":1
  // has six characters, so the end is at column 7. The filter with the NUL byte is built with its
  // length of 10 (2 for the braces, 1 for the NUL, 7 for the rest), because a plain C string would
  // end at the NUL.
  const std::vector<Case> cases = {
      // Where the text goes wrong and what is wrong there, in words.
      {"{b",
       R"(Invalid JSON: line 1, column 2: expected a member name in double quotes, found "b")"},
      {"{name: 1}",
       R"(Invalid JSON: line 1, column 2: expected a member name in double quotes, found "name")"},
      {R"({"a":1)",
       R"(Invalid JSON: line 1, column 7: expected "," or "}" after a member, found the end of the text)"},
      {R"({"a": )", R"(Invalid JSON: line 1, column 7: a value is missing after "a":)"},
      {"{\"name\": \"lamp,\n \"n\": 1}",
       R"(Invalid JSON: line 1, column 10: the string that starts here is not closed on its line (a line break in a string is written \n))"},
      {"[1]", "Invalid JSON: the filter must be a JSON object"},
      {"5", "Invalid JSON: the filter must be a JSON object"},
      {R"({"n":1e400})", "Invalid JSON: the number 1e400 is beyond what a double holds"},
      {R"({"n":1e400x})",
       "Invalid JSON: line 1, column 6: the number 1e400 is beyond what a double holds"},
      // JSON, but no extended JSON: the find would read it as the empty filter.
      {R"({"_id":{"$oid":"zz"}})",
       R"(Invalid JSON: {"$oid":"zz"} is not an object identifier: "$oid" takes 24 hexadecimal digits in a string)"},
      {R"({"at":{"$date":"yesterday"}})",
       R"(Invalid JSON: {"$date":"yesterday"} is not a date: "$date" takes a date and time in a string)"},
      // The reader would stop at the NUL byte and read {} alone.
      {std::string("{}\0{\"n\":1}", 10),
       "Invalid JSON: line 1, column 3: the text holds a NUL character"},
      {nestedFilter(513), kTooDeep},
      {nestedFilter(200000), kTooDeep},
  };
  for (const Case& c : cases) {
    // Cut to 40 characters because the deepest filter is about 1.2 million characters long and
    // would flood a failure message.
    SCOPED_TRACE(c.filter.substr(0, 40));
    // Another collection than the valid query used, so a refused query that became the current one
    // would show in the check of currentCollection.
    runQuery("shop", "other", c.filter);
    const std::vector<std::string> shown = results();
    ASSERT_EQ(shown.size(), 1u);
    // Compared by its beginning, which leaves room for a message that goes on after these words.
    EXPECT_THAT(shown[0], StartsWith(c.message));
    EXPECT_EQ(shown[0].find("parse error"), std::string::npos) << "the reader's own words";
  }
  EXPECT_EQ(server_.commandCount("find"), findsBefore);
  EXPECT_EQ(queryEvents(), 0);
  // The last query that was sent stays the current one.
  EXPECT_EQ(shell_state::moduleState().currentCollection, "items");
  // The filter text is kept along with the target.
  EXPECT_EQ(shell_state::moduleState().currentFilter, R"({"n":1})");
}

// Extended JSON writes a date's offset from UTC as "+02:00"; the filter names the same instant
// as the "Z" form.
TEST_F(QueryRunnerTest, ADateInAFilterMayGiveItsOffsetFromUtc) {
  connect();
  server_.insertJson("shop", "events", R"({"_id":1,"at":{"$date":"2024-03-01T10:00:00Z"}})");
  server_.insertJson("shop", "events", R"({"_id":2,"at":{"$date":"2024-03-01T11:00:00Z"}})");
  // All three texts mean 10:00 UTC: 12:00 less two hours, 04:30 plus five and a half, and 10:00
  // with no offset. They also vary in form, with milliseconds, with seconds and with minutes
  // alone.
  for (const char* filter : {R"({"at":{"$date":"2024-03-01T12:00:00.000+02:00"}})",
                             R"({"at":{"$date":"2024-03-01T04:30:00-05:30"}})",
                             R"({"at":{"$date":"2024-03-01T10:00+00:00"}})"}) {
    SCOPED_TRACE(filter);
    runQuery("shop", "events", filter);
    // Only the first event matches. If the offsets were ignored, 12:00 and 04:30 would match
    // neither event.
    EXPECT_THAT(results(), ElementsAre("(shop.events|~|1 document)", ::testing::_));
    EXPECT_THAT(cardLabels(), ElementsAre("?"));
    EXPECT_THAT(describe(childAt(documentCardAt(0), 1)), HasSubstr("2024-03-01T10:00:00"));
  }
  // A date that does not exist is refused whatever its offset.
  runQuery("shop", "events", R"({"at":{"$date":"2024-02-30T12:00:00+02:00"}})");
  // 2024 is a leap year, so February ends on the 29th.
  EXPECT_THAT(results(), ElementsAre(HasSubstr("does not exist")));
}

// The filter is read once, on the query bar; the find sends the very document the object reader
// makes of the text.
TEST_F(QueryRunnerTest, TheFindSendsTheDocumentTheObjectReaderMakesOfTheFilter) {
  connect();
  // The numbers are chosen where a second reading could differ: a repeated member, negative zero
  // as an integer and as a double, the largest 64-bit integer, and a value too small for a double.
  // The last entry is blank and stands for the empty filter.
  const std::string filters[] = {
      R"({"n":{"$gte":2}})",
      R"({"_id":{"$oid":"0123456789abcdef01234567"},"at":{"$date":"2024-03-01T12:00:00+02:00"}})",
      R"({"a":1,"b":-0,"a":2.0,"c":-0.0,"d":9223372036854775807,"e":1e-400,"f":1.10})",
      R"({"g":{"$numberLong":"5"},"h":[1,{"i":null},"\u00e9"],"j":{"k":{"$regex":"^a","$options":"mi"}}})",
      "{}",
      " \n ",
  };
  for (const std::string& filter : filters) {
    SCOPED_TRACE(filter);
    runQuery("shop", "items", filter);
    // The object reader is given "{}" in place of the blank text, because the query runner treats
    // blank as the empty filter.
    const platform::JsonObjectParse read =
        platform::parseJsonObject(filter == " \n " ? "{}" : filter);
    // The result holds either a document or something else, and std::get below would throw if it
    // were not a document.
    ASSERT_TRUE(std::holds_alternative<platform::BsonDocument>(read));
    // Written as a member, as the command holds it.
    const platform::BsonDocument member(
        BCON_NEW("filter", BCON_DOCUMENT(std::get<platform::BsonDocument>(read).get())));
    // Canonical extended JSON spells out the type of every number, so an int32 that turned into an
    // int64 or a double makes the texts differ. Member order and repeated members are compared
    // too, which a comparison of parsed values could miss.
    char* json = bson_as_canonical_extended_json(member.get(), nullptr);
    const std::string written(json);
    // libbson allocated the string, so bson_free releases it, after the copy into `written`.
    bson_free(json);
    EXPECT_THAT(server_.lastCommandJson("find"),
                HasSubstr(written.substr(2, written.size() - 4)));  // without "{ " and " }"
  }
}

// A number is read with "." as its decimal point, also under a locale whose decimal point is ",".
TEST_F(QueryRunnerTest, AFilterReadsTheSameUnderEveryLocale) {
  connect();
  const int finds = server_.commandCount("find");
  {
    // The block limits the locale to the query, so the expectations after it run without it.
    const testsupport::TurkishLocale turkish;
    // If the locale can't be entered the test stops here, as it would otherwise pass without
    // having tried the comma.
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    runQuery("shop", "items", R"({"n":1.5e400})");
  }
  EXPECT_THAT(results(),
              ElementsAre("Invalid JSON: the number 1.5e400 is beyond what a double holds"));
  EXPECT_EQ(server_.commandCount("find"), finds);
  {
    const testsupport::TurkishLocale turkish;
    // A reader that stopped at the "." would take 1.5 as 1 and match all three documents. Read in
    // full, it matches n 2 and 3.
    runQuery("shop", "items", R"({"n":{"$gte":1.5}})");
  }
  EXPECT_EQ(renderedDocumentCount(), 2);
}

TEST_F(QueryRunnerTest, BlankFilterRunsAsTheEmptyFilter) {
  connect();
  for (const std::string blank : {"", " ", " \t\n "}) {
    SCOPED_TRACE("\"" + blank + "\"");
    runQuery("shop", "items", blank);
    // All three documents come back, as with "{}".
    EXPECT_EQ(renderedDocumentCount(), 3);
    EXPECT_EQ(shell_state::moduleState().currentFilter, blank) << "kept as it was given";
  }
}

TEST_F(QueryRunnerTest, FilterAtTheNestingLimitIsTheServersToJudge) {
  connect();
  // Within the limit the filter is sent as it is written; the server's own limit then speaks.
  const int finds = server_.commandCount("find");
  // 512 levels is the deepest filter that passes the check; 513 is refused in the test of invalid
  // filters.
  runQuery("shop", "items", nestedFilter(512));
  EXPECT_EQ(server_.commandCount("find"), finds + 1);
  // Fails one find and no more, so the query with 20 levels further down gets a real answer.
  server_.failCommand("find", 15, "Exceeded depth limit of 100 when converting BSON", 1);
  runQuery("shop", "items", nestedFilter(512));
  EXPECT_THAT(
      results(),
      ElementsAre("(Error: Find failed: Exceeded depth limit of 100 when converting BSON)"));
  // Runs normally and finds nothing, since no item has a member "a".
  runQuery("shop", "items", nestedFilter(20));
  EXPECT_THAT(results(),
              ElementsAre("(shop.items|~|0 documents)", "(No documents match the query.)"));
}

TEST_F(QueryRunnerTest, EmptyNameStopsTheQueryAndKeepsThePreviousTarget) {
  connect();
  recordEvents();
  runQuery("shop", "items", "{}");
  // One empty name is enough to stop the query, whichever of the two it is.
  for (const auto& [db, coll] :
       std::vector<std::pair<std::string, std::string>>{{"", "items"}, {"shop", ""}}) {
    runQuery(db, coll, "{}");
    EXPECT_THAT(results(), ElementsAre("Enter both database and collection names."));
  }
  EXPECT_EQ(ui::textOf(workspaceWidgets().queryTargetLabel), "shop.items");
  EXPECT_FALSE(ui::isHidden(workspaceWidgets().queryTargetLabel));
  // The valid query's event alone; the two stopped ones add none.
  EXPECT_EQ(queryEvents(), 1);
}

TEST_F(QueryRunnerTest, RunQueryReadsTheFieldsWhenPressedAndDefaultsTheFilter) {
  connect();
  const WorkspaceWidgets& w = workspaceWidgets();
  // Made while the names are still untyped, so the presses below work only if the fields are read
  // at the time of the press.
  const ui::Action press = runQueryButton();
  test_support::typeInto(w.databaseField, "shop");
  test_support::typeInto(w.collectionField, "items");
  EXPECT_EQ(server_.commandCount("find"), 0);  // typing runs nothing
  press();
  // No filter was typed, and the action supplies "{}", so currentFilter is not left blank as it is
  // when runQuery itself is given a blank filter.
  EXPECT_EQ(shell_state::moduleState().currentFilter, "{}");
  EXPECT_EQ(renderedDocumentCount(), 3);

  test_support::typeInto(w.filterField, R"({"name":"lamp"})");
  // The same action again, now with a filter in the field: the text is read anew and finds the
  // lamp alone.
  press();
  EXPECT_EQ(renderedDocumentCount(), 1);
  EXPECT_EQ(shell_state::moduleState().currentFilter, R"({"name":"lamp"})");
}

TEST_F(QueryRunnerTest, NamesAreNotTrimmed) {
  connect();
  // A separate database whose name starts with a blank. It holds one document while shop.items
  // holds three, so a trimmed name would show up in the count at the end.
  server_.insertJson(" shop", "items", R"({"_id":"x"})");
  runQuery(" shop", "items", "{}");
  EXPECT_EQ(shell_state::moduleState().currentDatabase, " shop");
  EXPECT_EQ(ui::textOf(workspaceWidgets().queryTargetLabel), " shop.items");
  EXPECT_EQ(renderedDocumentCount(), 1);
}

}  // namespace
}  // namespace zanfo::workspace::testing
