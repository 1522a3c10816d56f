#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "bson_doc.h"

namespace zanfo::testsupport {

// Injected faults and the record of what arrived. Not thread-safe: the server guards it.
class FaultPlan {
 public:
  struct Failure {
    int code = 0;
    std::string errmsg;  // "" -> the reply carries no errmsg
  };

  // What to do with one arriving command.
  struct Decision {
    bool dropConnection = false;
    std::optional<Failure> failure;
    int delayMs = 0;
    std::optional<int> statedCount;  // replaces the reply's "n" and "nModified"
  };

  void failCommand(const std::string& name, Failure failure, int times);
  void clearFailures();
  void setDelayMs(const std::string& name, int delayMs);
  void dropConnectionOn(const std::string& name, int times);
  void stateCount(const std::string& name, int count);
  void holdReplies(const std::string& name);
  void releaseReplies(const std::string& name);
  bool holdsReplies(const std::string& name) const;

  // Records the command and consumes one use of each matching fault.
  Decision arrive(const std::string& name, const BsonDoc& command);

  int commandCount(const std::string& name) const;
  std::string lastCommandJson(const std::string& name) const;

 private:
  struct Counted {
    int remaining = -1;  // -1: every time
  };
  std::map<std::string, std::pair<Failure, Counted>> failures_;
  std::map<std::string, Counted> drops_;
  std::map<std::string, int> delays_;
  std::map<std::string, int> statedCounts_;
  std::set<std::string> holds_;
  std::map<std::string, int> counts_;
  std::map<std::string, BsonDoc> lastCommands_;
};

}  // namespace zanfo::testsupport
