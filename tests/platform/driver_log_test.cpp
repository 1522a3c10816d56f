// libmongoc's own log lines: nothing on standard output, warnings and errors on standard error
// through the program's log, and no secret in either.
#include "platform/mongo/driver_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QtGlobal>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/mongo/uri_parsing.h"
#include "support/logged_lines.h"

namespace zanfo::platform {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Shows what it was given: each line and the connection string of the thread that logged it.
std::vector<std::string> showMaskInput(std::span<const std::string_view> lines,
                                       std::string_view connectionString) {
  std::vector<std::string> shown;
  for (const std::string_view line : lines) {
    shown.emplace_back("[");
    shown.back().append(line).append(" | ").append(connectionString).append("]");
  }
  return shown;
}

class DriverLogTest : public ::testing::Test {
 protected:
  void SetUp() override { setDriverLogMask(showMaskInput); }
  void TearDown() override {
    setDriverLogMask(nullptr);
    setThreadConnectionString("");
  }
};

TEST_F(DriverLogTest, WarningsAndErrorsAreLoggedAndTheChatterIsDropped) {
  struct Case {
    mongoc_log_level_t level;
    bool logged;
  };
  const Case cases[] = {
      {MONGOC_LOG_LEVEL_ERROR, true},   {MONGOC_LOG_LEVEL_CRITICAL, true},
      {MONGOC_LOG_LEVEL_WARNING, true}, {MONGOC_LOG_LEVEL_MESSAGE, false},
      {MONGOC_LOG_LEVEL_INFO, false},   {MONGOC_LOG_LEVEL_DEBUG, false},
      {MONGOC_LOG_LEVEL_TRACE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(mongoc_log_level_str(c.level));
    const std::optional<std::string> line =
        driverLogLine(c.level, "cluster", "Authentication failed");
    EXPECT_EQ(line.has_value(), c.logged);
    if (line) {
      EXPECT_EQ(*line, "cluster: [Authentication failed | ]");
    }
  }
}

TEST_F(DriverLogTest, TheMaskSeesTheConnectionStringOfTheThreadThatLogs) {
  std::string fromWorker;
  std::thread worker([&] {
    setThreadConnectionString("mongodb://u:pw@h");
    fromWorker = driverLogLine(MONGOC_LOG_LEVEL_WARNING, "mongoc", "bad \"pw\"").value_or("");
  });
  worker.join();
  EXPECT_EQ(fromWorker, "mongoc: [bad \"pw\" | mongodb://u:pw@h]");
  // Another thread's string is not this one's.
  EXPECT_EQ(driverLogLine(MONGOC_LOG_LEVEL_WARNING, "mongoc", "x").value_or(""), "mongoc: [x | ]");
}

TEST_F(DriverLogTest, WithoutAMaskTheTextIsWithheld) {
  setDriverLogMask(nullptr);
  const std::string line =
      driverLogLine(MONGOC_LOG_LEVEL_ERROR, "mongoc", "mongodb://u:pw@h").value_or("");
  EXPECT_THAT(line, HasSubstr("mongoc: "));
  EXPECT_THAT(line, Not(HasSubstr("pw")));
}

using test_support::LoggedLines;

// A connection string's lines are held while it is parsed: written when the driver reads it,
// dropped when it refuses it (such a string may hold its secrets where no mask finds them).
TEST_F(DriverLogTest, TheLinesOfAParseAreWrittenOnlyWhenTheDriverReadsTheString) {
  const LoggedLines logged;
  std::string failure;
  EXPECT_TRUE(parseConnectionString("mongodb://h/?zanfoHeldOption=1", failure));
  EXPECT_THAT(logged.all(), HasSubstr("zanfoheldoption"));
  EXPECT_THAT(logged.all(), HasSubstr("| mongodb://h/?zanfoHeldOption=1]")) << "masked as any line";

  // The driver warns of the unknown option, then refuses the mechanism without a user name.
  const std::string refused = "mongodb://h/?zanfoDroppedOption=S3cretQz&authMechanism=PLAIN";
  EXPECT_FALSE(parseConnectionString(refused, failure));
  EXPECT_THAT(failure, HasSubstr("Failed to parse URI: "));
  EXPECT_THAT(logged.all(), Not(HasSubstr("zanfodroppedoption")));
  EXPECT_THAT(logged.all(), Not(HasSubstr("S3cretQz")));

  // A question asked of the driver writes nothing, whatever it answers.
  const DriverReading asked = askDriverToRead("mongodb://u:pw@h/?zanfoAskedOption=1");
  EXPECT_FALSE(asked.failure);
  EXPECT_THAT(logged.all(), Not(HasSubstr("zanfoaskedoption")));
  EXPECT_EQ(askDriverToRead(refused).failure, failure);
}

// The lines held while a string is parsed reach the mask in one call, so that what it works out
// from the string it works out once however many options the driver warns of.
std::vector<std::size_t> maskedTogether;
std::vector<std::string> countLines(std::span<const std::string_view> lines,
                                    std::string_view connectionString) {
  maskedTogether.push_back(lines.size());
  return showMaskInput(lines, connectionString);
}

TEST_F(DriverLogTest, TheLinesOfAParseAreMaskedTogether) {
  const LoggedLines logged;
  setDriverLogMask(countLines);
  maskedTogether.clear();
  std::string failure;
  EXPECT_TRUE(parseConnectionString("mongodb://h/?zanfoOne=1&zanfoTwo=2&zanfoThree=3", failure));
  EXPECT_EQ(maskedTogether, std::vector<std::size_t>{3});
  EXPECT_THAT(logged.all(), HasSubstr("zanfothree"));
}

// The whole path in a process of its own: a refused login, an unknown option and an error line
// quoting the connection string.
TEST(DriverLogProcess, PrintsNothingOnStandardOutputAndNoSecret) {
  QProcess probe;
  probe.start(ZANFO_DRIVER_LOG_PROBE, {});
  ASSERT_TRUE(probe.waitForFinished(60000));
  const std::string out = probe.readAllStandardOutput().toStdString();
  const std::string err = probe.readAllStandardError().toStdString();
  ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit) << err;
  ASSERT_EQ(probe.exitCode(), 0) << "the login was not refused\n" << err;
  EXPECT_EQ(out, "");
  EXPECT_THAT(err, HasSubstr("zanfo.mongoc: "));
  EXPECT_THAT(err, HasSubstr("zanfoprobeoption"));  // libmongoc's warning, from the worker
  EXPECT_THAT(err, HasSubstr("probe: cannot use mongodb://zanfo:"));
  EXPECT_THAT(err, Not(HasSubstr("probe-secret")));
  EXPECT_THAT(err, Not(HasSubstr("Authentication failed")));  // a debug line
}

}  // namespace
}  // namespace zanfo::platform
