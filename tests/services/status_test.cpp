#include "services/status.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zanfo::services {
namespace {

TEST(StatusTest, KeepsTheLastTextAndFlagAndHandsThemToTheHandler) {
  resetStatus();
  EXPECT_FALSE(lastStatus().shown);
  setStatus("Connecting...");
  EXPECT_EQ(lastStatus().text, "Connecting...");
  EXPECT_FALSE(lastStatus().isError);  // a missing flag counts as false
  EXPECT_TRUE(lastStatus().shown);

  std::vector<std::pair<std::string, bool>> shown;
  setStatusHandler(
      [&](const std::string& text, bool isError) { shown.emplace_back(text, isError); });
  setStatus("Update failed: x", true);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{{"Update failed: x", true}}));
  EXPECT_EQ(lastStatus().text, "Update failed: x");
  EXPECT_TRUE(lastStatus().isError);

  // A handler that fails does not fail the caller.
  setStatusHandler([](const std::string&, bool) { throw std::runtime_error("widget gone"); });
  EXPECT_NO_THROW(setStatus("Document saved"));
  EXPECT_EQ(lastStatus().text, "Document saved");
  resetStatus();
}

}  // namespace
}  // namespace zanfo::services
