#include "services/server_status.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPalette>

#include "ui/text.h"
#include "web_link_fixture.h"

namespace zanfo::services {
namespace {

constexpr StatusColor kError{0.91, 0.341, 0.165, 1};
constexpr StatusColor kSuccess{0.18, 0.769, 0.714, 1};

// The writer the shell hands in: the toolkit's own label operations.
StatusLabelWriter writerFor(const ui::Widget& label) {
  return StatusLabelWriter{
      [label](const std::string& text) { ui::setText(label, text); },
      [label](const StatusColor& color) {
        ui::setTextColor(label, ui::Color{color.red, color.green, color.blue, color.alpha});
      }};
}

void expectColour(const ui::Widget& label, const StatusColor& expected) {
  const QColor shown = label->palette().color(QPalette::WindowText);
  EXPECT_NEAR(shown.redF(), expected.red, 1.0 / 255);
  EXPECT_NEAR(shown.greenF(), expected.green, 1.0 / 255);
  EXPECT_NEAR(shown.blueF(), expected.blue, 1.0 / 255);
  EXPECT_NEAR(shown.alphaF(), 1.0, 1.0 / 255);
}

ServerStatusCallback statusActionFor(StatusLabelWriter writer) {
  return makeOnServerStatus(kError.red, kError.green, kError.blue, kSuccess.red, kSuccess.green,
                            kSuccess.blue, std::move(writer));
}

TEST(ServerStatusTexts, AreTheTextsTheUserSees) {
  EXPECT_STREQ(kServerConnectedText, "Connected to Zanfo Server");
  EXPECT_STREQ(kServerUnavailableText, "Server unavailable \u2014 run zanfo-serve");
  EXPECT_EQ(std::string(kServerUnavailableText).size(), 38u);
}

TEST(ServerStatusAction, WritesTheTextBeforeTheColourAndNeverShowsOrHides) {
  std::vector<std::string> calls;
  const auto action = statusActionFor(StatusLabelWriter{
      [&](const std::string& text) { calls.push_back("text " + text); },
      [&](const StatusColor& color) {
        calls.push_back(color == kSuccess ? "success" : color == kError ? "error" : "other");
      }});
  action(true);
  action(false);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"text Connected to Zanfo Server", "success",
                                      "text Server unavailable — run zanfo-serve", "error"}));
}

TEST(ServerStatusAction, WritesAToolkitLabelAndLeavesItsVisibilityAlone) {
  const ui::Widget label = ui::label(kServerUnavailableText);
  label->setHidden(true);
  const auto action = statusActionFor(writerFor(label));
  action(true);
  EXPECT_EQ(ui::textOf(label), "Connected to Zanfo Server");
  expectColour(label, kSuccess);
  action(false);
  EXPECT_EQ(ui::textOf(label), "Server unavailable — run zanfo-serve");
  expectColour(label, kError);
  EXPECT_TRUE(label->isHidden());
}

class ServerStatusLinkTest : public WebLinkTest {};

TEST_F(ServerStatusLinkTest, TheLabelFollowsTheLinkOpeningAndClosing) {
  const ui::Widget label = ui::label(kServerUnavailableText);
  initServerLink(settingsFor(serverPage()));
  startServerLink(statusActionFor(writerFor(label)));
  ASSERT_TRUE(pumpUntil([] { return serverLink().serverConnected; }));
  EXPECT_EQ(ui::textOf(label), "Connected to Zanfo Server");
  expectColour(label, kSuccess);

  server_->closeAll();
  ASSERT_TRUE(pumpUntil([] { return !serverLink().serverConnected; }));
  EXPECT_EQ(ui::textOf(label), "Server unavailable — run zanfo-serve");
  expectColour(label, kError);
}

}  // namespace
}  // namespace zanfo::services
