/*
 * Keeps the process's one list of initialiser names, built on first use and guarded by its own
 * mutex; readers get a copy, so later additions do not change it.
 */
#include "base/module_set_up.h"

#include <mutex>

namespace zanfo {
namespace {

struct SetUpRecord {
  std::mutex mutex;
  std::vector<std::string> initialisers;
};

SetUpRecord& record() {
  static SetUpRecord state;
  return state;
}

}  // namespace

void recordModuleSetUp(std::string_view initialiser) {
  SetUpRecord& state = record();
  const std::lock_guard lock(state.mutex);
  state.initialisers.emplace_back(initialiser);
}

std::vector<std::string> modulesSetUp() {
  SetUpRecord& state = record();
  const std::lock_guard lock(state.mutex);
  return state.initialisers;
}

}  // namespace zanfo
