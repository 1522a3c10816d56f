/*
 * Decides what happens to an arriving command from settings kept by command name. The setters arm
 * faults, and arrive records the command, gathers the settings for its name and uses up counted
 * faults. Held replies are outside that decision and are asked for through holdsReplies.
 */
#include "fault_plan.h"

namespace zanfo::testsupport {
namespace {

// Consumes one use of a counted fault; answers whether it applies to this arrival.
bool consume(int& remaining) {
  // A count of 2 answers true, true, then false, and the spent entry stays at 0. A negative count
  // is never lowered, so it applies without end.
  if (remaining == 0) return false;
  if (remaining > 0) --remaining;
  return true;
}

}  // namespace

void FaultPlan::failCommand(const std::string& name, Failure failure, int times) {
  if (times == 0) {
    failures_.erase(name);
    return;
  }
  // Arming a name again replaces both the failure and the uses left; it does not add to them.
  failures_.insert_or_assign(name, std::pair{std::move(failure), Counted{times < 0 ? -1 : times}});
}

void FaultPlan::clearFailures() {
  // Commands already recorded stay, so commandCount goes on from its old value after a clear.
  failures_.clear();
  drops_.clear();
  delays_.clear();
  statedCounts_.clear();
  holds_.clear();
}

void FaultPlan::holdReplies(const std::string& name) {
  holds_.insert(name);
}

void FaultPlan::releaseReplies(const std::string& name) {
  holds_.erase(name);
}

bool FaultPlan::holdsReplies(const std::string& name) const {
  return holds_.contains(name);
}

void FaultPlan::stateCount(const std::string& name, int count) {
  statedCounts_[name] = count;
}

void FaultPlan::setDelayMs(const std::string& name, int delayMs) {
  if (delayMs <= 0) {
    delays_.erase(name);
  } else {
    delays_[name] = delayMs;
  }
}

void FaultPlan::dropConnectionOn(const std::string& name, int times) {
  if (times == 0) {
    drops_.erase(name);
    return;
  }
  drops_[name] = Counted{times < 0 ? -1 : times};
}

FaultPlan::Decision FaultPlan::arrive(const std::string& name, const BsonDoc& command) {
  // Recorded before any fault is looked up, so dropped and failed commands count too.
  ++counts_[name];
  lastCommands_.insert_or_assign(name, command);
  Decision decision;
  if (const auto delay = delays_.find(name); delay != delays_.end()) {
    decision.delayMs = delay->second;
  }
  if (const auto stated = statedCounts_.find(name); stated != statedCounts_.end()) {
    decision.statedCount = stated->second;
  }
  if (const auto drop = drops_.find(name);
      drop != drops_.end() && consume(drop->second.remaining)) {
    decision.dropConnection = true;
    // Returning here saves the failure for later: with one drop and one failure armed, the first
    // arrival is dropped and the second fails.
    return decision;
  }
  if (const auto failure = failures_.find(name);
      failure != failures_.end() && consume(failure->second.second.remaining)) {
    decision.failure = failure->second.first;
  }
  return decision;
}

int FaultPlan::commandCount(const std::string& name) const {
  const auto found = counts_.find(name);
  return found == counts_.end() ? 0 : found->second;
}

std::string FaultPlan::lastCommandJson(const std::string& name) const {
  const auto found = lastCommands_.find(name);
  return found == lastCommands_.end() ? "" : found->second.canonicalJson();
}

}  // namespace zanfo::testsupport
