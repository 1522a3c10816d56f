#include "services/server_status.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QLabel>
#include <QPalette>

#include "web_link_fixture.h"

namespace zanfo::services {
namespace {

constexpr StatusColor kError{0.91, 0.341, 0.165, 1};
constexpr StatusColor kSuccess{0.18, 0.769, 0.714, 1};

// The writer a shell would hand in, here over a plain Qt label.
StatusLabelWriter writerFor(QLabel& label) {
  return StatusLabelWriter{
      [&label](const std::string& text) { label.setText(QString::fromStdString(text)); },
      [&label](const StatusColor& color) {
        QPalette palette = label.palette();
        palette.setColor(
            QPalette::WindowText,
            QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                             static_cast<float>(color.blue), static_cast<float>(color.alpha)));
        label.setPalette(palette);
      }};
}

void expectColour(const QLabel& label, const StatusColor& expected) {
  const QColor shown = label.palette().color(QPalette::WindowText);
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

TEST(ServerStatusAction, WritesARealLabel) {
  QLabel label(QString::fromUtf8(kServerUnavailableText));
  label.setHidden(true);
  const auto action = statusActionFor(writerFor(label));
  action(true);
  EXPECT_EQ(label.text(), QStringLiteral("Connected to Zanfo Server"));
  expectColour(label, kSuccess);
  action(false);
  EXPECT_EQ(label.text(), QString::fromUtf8("Server unavailable — run zanfo-serve"));
  expectColour(label, kError);
  EXPECT_TRUE(label.isHidden());
}

class ServerStatusLinkTest : public WebLinkTest {};

TEST_F(ServerStatusLinkTest, TheLabelFollowsTheLinkOpeningAndClosing) {
  QLabel label(QString::fromUtf8(kServerUnavailableText));
  initServerLink(settingsFor(serverPage()));
  startServerLink(statusActionFor(writerFor(label)));
  ASSERT_TRUE(pumpUntil([] { return serverLink().serverConnected; }));
  EXPECT_EQ(label.text(), QStringLiteral("Connected to Zanfo Server"));
  expectColour(label, kSuccess);

  server_->closeAll();
  ASSERT_TRUE(pumpUntil([] { return !serverLink().serverConnected; }));
  EXPECT_EQ(label.text(), QString::fromUtf8("Server unavailable — run zanfo-serve"));
  expectColour(label, kError);
}

}  // namespace
}  // namespace zanfo::services
