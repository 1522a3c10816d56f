#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace zanfo::bench {

// A process the bench started, and the read end of its standard output when it was captured.
struct Child {
  pid_t pid = -1;
  FILE* output = nullptr;
};

// Starts `args` (the program first) with this process's environment.
Child spawnChild(const std::vector<std::string>& args, bool captureOutput);

// A fresh, empty data directory, which the children find "zanfo.db" under (XDG_DATA_HOME).
std::filesystem::path freshDataDir();

// Draws on the test session's X display when there is one (ZANFO_TEST_DISPLAY).
void useTestDisplay();

}  // namespace zanfo::bench
