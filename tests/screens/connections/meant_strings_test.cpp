// Connection strings built from every combination of parts whose meaning is known (user,
// password, hosts, database, options, written as meant or percent-encoded), judged against
// libmongoc's own reading and the meaning (meant_string_faults.h).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "meant_string.h"
#include "meant_string_faults.h"

namespace zanfo::connections {
namespace {

using testsupport::MeantString;

std::vector<MeantString> meantStrings() {
  const std::optional<std::string> users[] = {std::nullopt, "alice",  "al@ice", "ali/ce",
                                              "u?x=1",      "corp\\", "[root"};
  const std::optional<std::string> passwords[] = {std::nullopt, "",          "S3cretPw", "p@ssW0rd",
                                                  "Pa55?w=rd",  "pa/ssW0",   "a:bW0rdz", "x?yW0rdz",
                                                  "S3cret\\",   "pa\\/ssW0", "pa\\:ssW0"};
  const std::vector<std::string> hostLists[] = {
      {"h"}, {"db.example:27018"}, {"[::1]:5"}, {"a:1", "b:2"}};
  const std::optional<std::string> databases[] = {std::nullopt, "team", "team@2024",
                                                  "db&proxyPassword=k3yZq"};
  using Options = std::vector<std::pair<std::string, std::string>>;
  const Options optionLists[] = {
      {},
      {{"appName", "me@corp"}},
      {{"tlsCertificateKeyFilePassword", "K3y@Zq9x"}},
      {{"authMechanism", "MONGODB-AWS"}, {"authMechanismProperties", "AWS_SESSION_TOKEN:t0k@Zq9x"}},
      {{"appName", "x?y=z"}}};
  std::vector<MeantString> all;
  for (const auto& user : users)
    for (const auto& password : passwords) {
      if (password && !user) continue;
      for (const auto& hosts : hostLists)
        for (const auto& database : databases)
          for (const Options& options : optionLists)
            for (const bool encoded : {false, true}) {
              MeantString meant;
              meant.user = user;
              meant.password = password;
              meant.hosts = hosts;
              meant.database = database;
              meant.options = options;
              meant.encodeCredentials = meant.encodeDatabase = meant.encodeValues = encoded;
              all.push_back(meant);
              if (!database && !options.empty()) {
                meant.slashBeforeOptions = false;
                all.push_back(meant);
              }
            }
    }
  for (const auto& password : passwords) {
    for (const Options& options : optionLists) {
      for (const bool encoded : {false, true}) {
        MeantString meant;
        meant.srv = true;
        meant.user = "dave";
        meant.password = password;
        meant.hosts = {"c0.cluster.example"};
        meant.options = options;
        meant.encodeCredentials = meant.encodeValues = encoded;
        all.push_back(meant);
        meant.slashBeforeOptions = false;
        all.push_back(meant);
      }
    }
  }
  // Options stuck to the text before them by any byte but "&": after another option's value,
  // after the database name, inside another property.
  const std::pair<std::string, std::string> secretOptions[] = {
      {"tlsCertificateKeyFilePassword", "K3y@Zq9x"},
      {"proxyPassword", "Pr0xyZq9"},
      {"authMechanismProperties", "AWS_SESSION_TOKEN:T0k99Zqx"}};
  for (const char* stuck : {"?", ";", ",", "#", " ", "|", "\\", "=", ":", "/", "@"}) {
    for (const auto& secret : secretOptions) {
      for (const bool encoded : {false, true}) {
        MeantString meant;
        meant.user = "alice";
        meant.password = "S3cretPw";
        meant.hosts = {"db.example:27018"};
        meant.encodeCredentials = meant.encodeDatabase = meant.encodeValues = encoded;
        meant.options = {{"appName", "a"}, secret};
        meant.betweenOptions = stuck;
        all.push_back(meant);
        meant.database = "team";
        meant.options = {secret};
        meant.betweenOptions = "&";
        meant.beforeOptions = stuck;
        all.push_back(meant);
        meant.beforeOptions = "?";
        meant.options = {{"authMechanismProperties", "SERVICE_NAME:x,AWS_SESSION_TOKEN:T0k99Zqx"}};
        meant.betweenProperties = stuck;
        all.push_back(meant);
      }
    }
  }
  return all;
}

// Secrets' names written through other scripts and copies (testsupport::NameSpelling), the
// session token's among other properties, and signs after names that read as "=" and ":".
std::vector<MeantString> stringsWithNamesInOtherScripts() {
  using testsupport::NameSpelling;
  using testsupport::spelled;
  std::vector<MeantString> all;
  for (const NameSpelling spelling : testsupport::kEveryNameSpelling) {
    using Options = std::vector<std::pair<std::string, std::string>>;
    const Options optionLists[] = {
        {{spelled("tlsCertificateKeyFilePassword", spelling), "TrK3y9Zq"}},
        {{spelled("sslClientCertificateKeyPassword", spelling), "TrK3y9Zq"}, {"w", "1"}},
        {{"proxyHost", "p"}, {spelled("proxyPassword", spelling), "FwPr0xZq"}},
        {{"authMechanismProperties", spelled("AWS_SESSION_TOKEN", spelling) + ":Dl9TokZq"}},
        {{"authMechanismProperties", "SERVICE_NAME:s," + spelled("AWS_SESSION_TOKEN", spelling) +
                                         "\xEF\xBC\x9A"
                                         "Dl9TokZq"}},
        {{spelled("authMechanismProperties", spelling), "AWS_SESSION_TOKEN:Dl9TokZq"}},
        {{"authMechanism", "MONGODB-AWS"},
         {"authMechanismProperties", spelled("AWS_SESSION_TOKEN", spelling) + ":Dl9TokZq"}},
        {{"authMechanism", "MONGODB-AWS"},
         {spelled("authMechanismProperties", spelling), "AWS_SESSION_TOKEN:Dl9TokZq"}},
    };
    for (const Options& options : optionLists) {
      for (const bool encoded : {false, true}) {
        for (const bool withPassword : {false, true}) {
          for (const char* sign : {"=", "\xEF\xBC\x9D"}) {
            MeantString meant;
            if (withPassword) {
              meant.user = "AKIDQ";
              meant.password = "S3cretPw";
            }
            meant.options = options;
            meant.encodeCredentials = meant.encodeDatabase = meant.encodeValues = encoded;
            meant.optionSign = sign;
            all.push_back(meant);
          }
        }
      }
    }
  }
  return all;
}

TEST(MeantStrings, NamesInOtherScriptsKeepTheirSecretsWhereTheyAreMeant) {
  int keptApart = 0;
  for (const MeantString& meant : stringsWithNamesInOtherScripts()) {
    const testsupport::MeantStringVerdict verdict = testsupport::judge(meant);
    EXPECT_TRUE(verdict.faults.empty())
        << testsupport::writtenString(meant) << ": " << verdict.faults.front();
    keptApart += verdict.readAsMeant ? 0 : 1;
  }
  EXPECT_GT(keptApart, 200) << "the table meets too few names the driver ignores";
}

TEST(MeantStrings, WhatIsKeptShownOrSentHoldsEveryMeantSecretWhereItIsMeant) {
  int misread = 0;
  int sent = 0;
  for (const MeantString& meant : meantStrings()) {
    const testsupport::MeantStringVerdict verdict = testsupport::judge(meant);
    EXPECT_TRUE(verdict.faults.empty())
        << testsupport::writtenString(meant) << ": " << verdict.faults.front();
    misread += verdict.readAsMeant ? 0 : 1;
    sent += verdict.sent ? 1 : 0;
  }
  EXPECT_GT(misread, 1000) << "the table meets too few strings the driver reads otherwise";
  EXPECT_GT(sent, 1000) << "the table sends too few strings";
}

}  // namespace
}  // namespace zanfo::connections
