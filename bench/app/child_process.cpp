/*
 * Starts child processes and sets up the environment they inherit. freshDataDir and useTestDisplay
 * change this process's own environment, which spawnChild hands on, so they affect only children
 * started after them.
 */
#include "child_process.h"

#include <spawn.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace zanfo::bench {

Child spawnChild(const std::vector<std::string>& args, bool captureOutput) {
  // The pointers borrow from `args`, which outlives the spawn call.
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (captureOutput) {
    if (pipe(pipeFds) != 0) std::abort();
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  }
  Child child;
  // posix_spawn does not search PATH, so the first argument must be a path to the program.
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (captureOutput) {
    // While this process held the write end open, reading child.output would never reach end of
    // file.
    close(pipeFds[1]);
    child.output = fdopen(pipeFds[0], "r");
  }
  return child;
}

std::filesystem::path freshDataDir() {
  // mkdtemp replaces the six X in place, so the string must be writable.
  std::string pattern = (std::filesystem::temp_directory_path() / "zanfo-bench-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  if (made == nullptr) std::abort();
  setenv("XDG_DATA_HOME", made, 1);
  return made;
}

void useTestDisplay() {
  if (const char* display = std::getenv("ZANFO_TEST_DISPLAY"); display != nullptr && *display) {
    setenv("DISPLAY", display, 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
}

}  // namespace zanfo::bench
