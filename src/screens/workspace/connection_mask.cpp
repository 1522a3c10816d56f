#include "screens/workspace/connection_mask.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ascii_case.h"
#include "screens/connections/connection_string_layout.h"

namespace zanfo::workspace {
namespace {

// A span of the text and what is shown in its place.
struct Replacement {
  std::size_t begin;
  std::size_t end;
  std::string_view with;
};

std::vector<Replacement> secretSpans(const connections::ConnectionStringLayout& layout) {
  std::vector<Replacement> spans;
  if (layout.passwordColon)
    spans.push_back({*layout.passwordColon, *layout.userInfoEnd, kPasswordMask});
  for (const connections::ConnectionOption& option : layout.options) {
    if (option.secret) spans.push_back({option.secretBegin, option.end, kSecretMask});
  }
  return spans;
}

// Every occurrence of `secret`, without regard to ASCII case: the driver lower-cases what it
// reads as a host name, a piece of a password among them.
void replaceAll(std::string& text, std::string_view secret) {
  if (secret.empty()) return;
  for (std::size_t at = platform::findIgnoringAsciiCase(text, secret); at != std::string::npos;
       at = platform::findIgnoringAsciiCase(text, secret, at + kSecretMask.size())) {
    text.replace(at, secret.size(), kSecretMask);
  }
}

// One round of masking: the secrets that the layout of `text` shows.
std::string maskOnce(std::string_view text) {
  const std::optional<connections::ConnectionStringLayout> layout = connections::layoutOf(text);
  if (!layout) return std::string(text);
  const std::vector<Replacement> spans = secretSpans(*layout);
  if (spans.empty()) return std::string(text);

  std::string masked;
  masked.reserve(text.size() + spans.size() * kPasswordMask.size());
  std::size_t copied = 0;
  for (const Replacement& span : spans) {
    masked.append(text.substr(copied, span.begin - copied));
    masked.append(span.with);
    copied = span.end;
  }
  masked.append(text.substr(copied));
  return masked;
}

}  // namespace

std::string maskConnectionString(std::string_view text) {
  // As with stripping, a malformed string can show a new secret once one is hidden; every round
  // that changes the text takes separators out of it, so a few rounds end it.
  constexpr int kMostRounds = 16;
  std::string masked = maskOnce(text);
  for (int round = 0; round < kMostRounds; ++round) {
    std::string again = maskOnce(masked);
    if (again == masked) break;
    masked = std::move(again);
  }
  return masked;
}

std::string maskSecrets(std::string_view message, std::string_view uri) {
  std::vector<std::string> secrets = connections::connectionSecrets(uri);
  // Longer secrets first, so that one holding another is hidden whole.
  std::sort(secrets.begin(), secrets.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::string shown(message);
  for (const std::string& secret : secrets)
    replaceAll(shown, secret);
  return maskConnectionString(shown);
}

}  // namespace zanfo::workspace
