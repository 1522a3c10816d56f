// No library asks anything on a terminal: a TLS key file that OpenSSL would need a pass phrase for
// fails the connection at once, in words that say why, while the pass phrase typed on the
// process's terminal stays unread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <string>

namespace zanfo::platform {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(NoTerminalPrompt, AKeyFileThatNeedsAPassPhraseFailsWithoutAskingTheTerminal) {
  QProcess probe;
  probe.start(ZANFO_TERMINAL_PROMPT_PROBE, {});
  ASSERT_TRUE(probe.waitForFinished(-1));  // it ends also where a question would be asked
  const std::string out = probe.readAllStandardOutput().toStdString();
  const std::string err = probe.readAllStandardError().toStdString();
  ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit) << err;
  ASSERT_EQ(probe.exitCode(), 0) << "the probe could not set its terminal up\n" << err;

  const std::string fixtures = ZANFO_TLS_FIXTURES;
  EXPECT_THAT(out, HasSubstr("terminal: nothing written\n")) << err;
  EXPECT_THAT(out, HasSubstr("typed lines: unread\n")) << err;
  EXPECT_THAT(out, HasSubstr("program: Failed to connect: the private key in the TLS "
                             "certificate key file \"" +
                             fixtures +
                             "/encrypted_key.pem\" is encrypted, and the string gives no "
                             "tlsCertificateKeyFilePassword to decrypt it\n"));
  EXPECT_THAT(out,
              HasSubstr("program: Failed to connect: the TLS certificate key file \"" + fixtures +
                        "/encrypted_certificate.pem\" holds an encrypted certificate, which "
                        "the driver cannot read\n"));
  // The driver alone, asked the same, fails both connections without asking either.
  std::size_t driverFailures = 0;
  for (std::size_t at = out.find("driver: failed\n"); at != std::string::npos;
       at = out.find("driver: failed\n", at + 1)) {
    ++driverFailures;
  }
  EXPECT_EQ(driverFailures, 2u) << out;
  EXPECT_THAT(err, Not(HasSubstr("pass phrase")));
}

}  // namespace
}  // namespace zanfo::platform
