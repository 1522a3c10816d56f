/*
 * Builds expectations of what a save stores or refuses, and writes each as a key text by which two
 * can be compared. Expectations are trees, and the key, the refusal tests and the refusal list all
 * walk their parts recursively. An array or document whose parts are all known exactly is first
 * turned into its BSON bytes, so it gets the same key as plain bytes. The property is not part of
 * the key.
 */
#include "save_expectation.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace zanfo::fuzzing {
namespace {

// Each piece with its length in front, so that no two different expectations write one text.
void appendPiece(std::string& out, std::string_view piece) {
  out += std::to_string(piece.size());
  out += ':';
  out.append(piece);
}

// The type byte and value bytes an array or embedded document stores when each of its parts is
// stored exactly: such an expectation stores what a kBytes of those bytes does.
std::optional<std::string> exactBytesOf(const Expectation& expectation) {
  using Kind = Expectation::Kind;
  if (expectation.kind == Kind::kBytes || expectation.kind == Kind::kValue)
    return expectation.bytes;
  if (expectation.kind != Kind::kArray && expectation.kind != Kind::kDocument) return std::nullopt;
  std::string elements;
  for (std::size_t k = 0; k < expectation.parts.size(); ++k) {
    const std::optional<std::string> part = exactBytesOf(expectation.parts[k]);
    // One part that is not exact makes the whole inexact. An empty part has no type byte to put in
    // front of its name.
    if (!part || part->empty()) return std::nullopt;
    const std::string name =
        expectation.kind == Kind::kArray ? std::to_string(k) : expectation.keys.at(k);
    // BSON puts the name between type and value, so the part's first byte goes ahead of the name
    // and the rest after it.
    elements += (*part)[0];
    elements += name;
    elements += '\0';
    elements.append(*part, 1);
  }
  // The length counts its own four bytes and the closing zero but not the leading type byte: an
  // empty document gives 5, so its bytes are 03 05 00 00 00 00.
  const auto length = static_cast<std::uint32_t>(4 + elements.size() + 1);
  std::string bytes(1, expectation.kind == Kind::kArray ? '\x04' : '\x03');
  for (int shift = 0; shift < 32; shift += 8)
    bytes += static_cast<char>((length >> shift) & 0xff);
  bytes += elements;
  bytes += '\0';
  return bytes;
}

void appendKey(std::string& out, const Expectation& expectation) {
  using Kind = Expectation::Kind;
  if (expectation.kind == Kind::kArray || expectation.kind == Kind::kDocument) {
    if (const std::optional<std::string> bytes = exactBytesOf(expectation)) {
      out += 'B';
      appendPiece(out, *bytes);
      return;
    }
  }
  switch (expectation.kind) {
    case Kind::kBytes:
    case Kind::kValue:
      out += 'B';
      appendPiece(out, expectation.bytes);
      return;
    case Kind::kDecimal:
      out += expectation.decimal.negative ? "D-" : "D+";
      appendPiece(out, expectation.decimal.digits);
      appendPiece(out, std::to_string(expectation.decimal.exponent));
      return;
    case Kind::kRefused:
      out += 'R';
      out += std::to_string(expectation.refusals.size());
      for (const Refusal& refusal : expectation.refusals) {
        out += refusal.inMember ? 'm' : 'a';
        out += std::to_string(refusal.words.size());
        for (const std::string& word : refusal.words)
          appendPiece(out, word);
      }
      return;
    case Kind::kBounded:
      out += 'X';
      // The address stands in for the content, so a bounded expectation matches only itself. A
      // copy gets another key, and a key goes stale once the expectation moves.
      out += std::to_string(reinterpret_cast<std::uintptr_t>(&expectation));
      return;
    case Kind::kDocument:
      out += '{';
      break;
    case Kind::kArray:
      out += '[';
      break;
    case Kind::kCode:
      out += 'C';
      appendPiece(out, expectation.bytes);
      break;
    case Kind::kEither:
      out += '|';
      break;
  }
  // Parts are written in their order, so an either of A and B has another key than one of B and A.
  out += std::to_string(expectation.parts.size());
  for (std::size_t i = 0; i < expectation.parts.size(); ++i) {
    if (i < expectation.keys.size()) appendPiece(out, expectation.keys[i]);
    appendKey(out, expectation.parts[i]);
  }
}

}  // namespace

Expectation exactly(std::string bytes, const char* property) {
  Expectation expectation;
  expectation.kind = Expectation::Kind::kBytes;
  expectation.bytes = std::move(bytes);
  expectation.property = property;
  return expectation;
}

Expectation refused(std::vector<Refusal> refusals, const char* property) {
  Expectation expectation;
  expectation.kind = Expectation::Kind::kRefused;
  expectation.refusals = std::move(refusals);
  expectation.property = property;
  return expectation;
}

Expectation eitherOf(std::vector<Expectation> choices) {
  // A single choice is returned as it is, so its kind and property show without a wrapper. An
  // empty list gives a kEither with no parts.
  if (choices.size() == 1) return std::move(choices.front());
  Expectation expectation;
  expectation.kind = Expectation::Kind::kEither;
  expectation.parts = std::move(choices);
  return expectation;
}

std::string keyOf(const Expectation& expectation) {
  std::string key;
  appendKey(key, expectation);
  return key;
}

bool mayRefuse(const Expectation& expectation) {
  // One refusal anywhere in the tree is enough, even in a single branch of an either.
  return expectation.kind == Expectation::Kind::kRefused ||
         std::any_of(expectation.parts.begin(), expectation.parts.end(),
                     [](const Expectation& part) { return mayRefuse(part); });
}

bool holdsBounded(const Expectation& expectation) {
  return expectation.kind == Expectation::Kind::kBounded ||
         std::any_of(expectation.parts.begin(), expectation.parts.end(),
                     [](const Expectation& part) { return holdsBounded(part); });
}

void appendRefusals(const Expectation& expectation, std::vector<Refusal>& out) {
  for (const Refusal& refusal : expectation.refusals) {
    // The list is appended to, so one list can gather from several expectations; each refusal is
    // added once, in the order first met.
    if (std::find(out.begin(), out.end(), refusal) == out.end()) out.push_back(refusal);
  }
  for (const Expectation& part : expectation.parts)
    appendRefusals(part, out);
}

}  // namespace zanfo::fuzzing
