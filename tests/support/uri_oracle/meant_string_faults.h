#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "meant_string.h"

// The program's verdicts on a string built from parts whose meaning is known, judged against
// libmongoc's reading and the meaning: what Save keeps outside the keychain and what a card shows
// holds no meant secret; a password is sent only with its meant user to its meant hosts, and no
// string is sent where the driver does not keep a meant secret a secret (secretsKeptSecret); Save
// keeps one read otherwise than meant with a secret in it only where the driver keeps its secrets
// secret, or in the keychain alone; what Connect sends with a password the driver reads as meant;
// the same text as a connection's name is stored and shown with no meant secret; what is written
// percent-encoded, with a "/" before its options, a "?" before the first and "&" between them,
// is never refused for how it is written.

namespace zanfo::testsupport {

struct MeantStringVerdict {
  std::vector<std::string> faults;  // each broken property, in words
  bool readAsMeant = false;
  bool sent = false;  // Connect lets it through
};

MeantStringVerdict judge(const MeantString& meant);

// The program's verdict of the driver on `uri` (connections::driverVerdictOn, which asks it a
// shorter string) against the driver's on the whole string: the same reading, in libmongoc's own
// words of refusal. Each broken property, in words.
std::vector<std::string> driverVerdictFaults(std::string_view uri);

// The string Connect and session restore hand the driver for `uri`
// (connections::connectionStringForTheDriver) against the whole string: libmongoc refuses both in
// the same words, or reads the same from both (all of DriverUriReading but the options it warns it
// ignores), and ignores no option of the handed string but a proxy option, which Connect refuses
// before. Each broken property, in words.
std::vector<std::string> driverStringFaults(std::string_view uri);

}  // namespace zanfo::testsupport
