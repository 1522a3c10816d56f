/*
 * Judges one save of an edited document by comparing the update it returns with what the edits
 * allow. The edited tree is turned to text and given to the save with the stored bytes; a refusal
 * is then checked against the refusal rules, and an accepted update member by member against the
 * expected values. What is sent and what is left out are both checked, so a change cannot go
 * missing unnoticed. A separate path splices raw typed text into the tree, for input that may not
 * be JSON at all. Results are empty when the save holds and otherwise name the broken rule.
 */
#include "save_oracle.h"

#include <map>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/json_text.h"
#include "save_json_text.h"
#include "save_refusals.h"
#include "save_sent_check.h"
#include "save_typing.h"

namespace zanfo::fuzzing {
namespace {

using document_editor::DocumentUpdate;
using platform::JsonNode;

// The text of a tree with the value at `replaced` written as `replacement`.
void writeSpliced(std::string& out, const JsonNode& node, const JsonNode* replaced,
                  std::string_view replacement) {
  // Nodes are matched by address, so an equal value elsewhere is left alone. The replacement goes
  // in raw, without escaping, and may make the whole text unreadable.
  if (&node == replaced) {
    out.append(replacement);
    return;
  }
  if (!node.isObject() && !node.isArray()) {
    writeJson(out, node);
    return;
  }
  out += node.isObject() ? '{' : '[';
  const std::size_t count = node.isObject() ? node.members.size() : node.elements.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    if (node.isObject()) {
      platform::appendJsonString(out, node.members[i].name);
      out += ':';
    }
    writeSpliced(out, node.isObject() ? node.members[i].value : node.elements[i], replaced,
                 replacement);
  }
  out += node.isObject() ? '}' : ']';
}

// In a "$set" a dot separates the steps of a path and a leading dollar sign is special, so such
// names cannot be set as plain members.
bool isUnaddressable(const std::string& name) {
  return name.empty() || name.find('.') != std::string::npos || name.starts_with('$');
}

std::optional<std::string> refusalCheck(const DocumentUpdate& update) {
  // Compares two truths, so it catches both a refusal without a reason and a reason without a
  // refusal.
  if ((update.outcome == DocumentUpdate::Outcome::kInvalid) != !update.error.empty()) {
    return "only a refusal has a reason";
  }
  return std::nullopt;
}

}  // namespace

// edited_ is built from stored_, so stored_ has to be declared before it: members are initialised
// in the order of declaration.
SaveOracle::SaveOracle(platform::BsonBytes stored) : stored_(std::move(stored)), edited_(stored_) {}

std::optional<std::string> SaveOracle::brokenByText(const Path& path, std::string_view typed,
                                                    const Save& save) const {
  std::string text;
  writeSpliced(text, edited_.json(), &edited_.at(path), typed);
  const DocumentUpdate update = save(text, stored_.bytes());
  if (auto broken = refusalCheck(update)) return broken;
  // Only an unreadable text is held to a particular message; for one that reads, this path checks
  // no more than refusalCheck does.
  if (!platform::readJsonTree(text).value && !update.error.starts_with("Invalid JSON: ")) {
    return "a text that does not read is refused with where and why";
  }
  return std::nullopt;
}

std::optional<std::string> SaveOracle::brokenBy(const Save& save) const {
  const std::string text = edited_.text();
  const DocumentUpdate update = save(text, stored_.bytes());
  std::optional<std::string> broken = brokenUpdate(update);
  // Adds the text that led to the failure, cut to 2,000 bytes because the documents can be long.
  if (broken) *broken += "\n  text: " + text.substr(0, 2000);
  return broken;
}

std::optional<std::string> SaveOracle::brokenUpdate(const DocumentUpdate& update) const {
  if (auto broken = refusalCheck(update)) return broken;
  if (update.error.starts_with("Invalid JSON: ")) {
    // A value typed deep in a deep document: the whole nests too deep.
    if (!platform::readJsonTree(edited_.text()).value) return std::nullopt;
    return "a text that reads is not refused as one that does not: " + update.error;
  }
  const JsonNode& json = edited_.json();
  const Provenance& made = edited_.made();
  // Each edited member's stored counterpart, and what a save may store for a changed one.
  std::vector<const StoredNode*> storedOf(json.members.size(), nullptr);
  // Kept members leave their entry at its default, so the loops below must pass them over before
  // using it.
  std::vector<Expectation> expected(json.members.size());
  TypingRules typing(stored_);
  for (std::size_t i = 0; i < json.members.size(); ++i) {
    // Null for a member the stored document does not have.
    storedOf[i] = stored_.root().childNamed(json.members[i].name);
    if (made.children[i].made == Made::kKept) continue;
    expected[i] = typing.of(json.members[i].value, &made.children[i], storedOf[i]);
  }
  if (update.outcome == DocumentUpdate::Outcome::kInvalid) {
    if (!update.error.starts_with("Cannot save: ")) {
      return "a text that reads is refused for what it holds: " + update.error;
    }
    const RefusalRules rules(stored_, edited_, typing, expected);
    // A repeated name is looked at before the other rules, because no other reason is accepted
    // once a name appears twice.
    if (rules.namesTwice()) {
      if (update.error.find("appears twice") != std::string::npos) return std::nullopt;
      return "a text that names a member twice is refused for that: " + update.error;
    }
    if (rules.allows(update.error)) return std::nullopt;
    return "a save is refused only where the rules refuse: " + update.error;
  }
  if (namesAMemberTwice(json)) return std::string("a text that names a member twice is refused");

  // The edited member set at each name.
  std::map<std::string, std::size_t, std::less<>> byKey;
  // An update names members by their stored key, so that is used where there is one and the shown
  // name for a new member.
  for (std::size_t i = 0; i < json.members.size(); ++i)
    byKey[storedOf[i] != nullptr ? std::string(storedOf[i]->key) : json.members[i].name] = i;
  SentCheck check(typing);
  std::vector<bool> sent(json.members.size(), false);
  // An update that sends nothing skips this block, and each changed member is then checked against
  // its stored value below.
  if (update.sends()) {
    bson_t view;
    bson_iter_t set;
    bson_iter_t member;
    if (!platform::viewBson(update.update, view) || !bson_iter_init_find(&set, &view, "$set") ||
        !BSON_ITER_HOLDS_DOCUMENT(&set) || !bson_iter_recurse(&set, &member)) {
      return std::string("an update is one \"$set\" of members");
    }
    while (bson_iter_next(&member)) {
      const std::string key(bson_iter_key(&member), bson_iter_key_len(&member));
      const auto found = byKey.find(key);
      if (found == byKey.end()) return "only members of the text are set: \"" + key + "\"";
      const std::size_t i = found->second;
      // The marks serve twice: here against repeats, and below to find the changed members that
      // were left out.
      if (sent[i]) return "a member is set once: \"" + key + "\"";
      sent[i] = true;
      if (made.children[i].made == Made::kKept) {
        return "a member left as shown is not sent: \"" + key + "\"";
      }
      if (isUnaddressable(json.members[i].name)) {
        return "a member whose name an update cannot set is refused, never sent: \"" + key + "\"";
      }
      if (!check.value(expected[i], member, key)) return check.failure();
    }
  }
  // A changed member that is not sent is one whose merge keeps its stored bytes.
  for (std::size_t i = 0; i < json.members.size(); ++i) {
    if (sent[i] || made.children[i].made == Made::kKept) continue;
    const std::string& name = json.members[i].name;
    if (storedOf[i] == nullptr) return "a new member is sent: \"" + name + "\"";
    // The stored value is read as a document so that it can go through the same check as a sent
    // one. `bytes` must outlive the iterator, because bson_init_static does not copy.
    const std::string bytes = valueDocument(storedOf[i]->bytes());
    bson_t one;
    bson_iter_t member;
    if (!bson_init_static(&one, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                          bytes.size()) ||
        !bson_iter_init(&member, &one) || !bson_iter_next(&member)) {
      return std::string("a stored member reads");
    }
    // Leaving a change out is right only if the value already stored is one the edit may give.
    if (!check.value(expected[i], member, name)) {
      return "a changed member that is not sent keeps what it held: " + check.failure();
    }
  }
  return std::nullopt;
}

}  // namespace zanfo::fuzzing
