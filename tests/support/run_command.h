#pragma once
// Runs a shell command line and keeps what it printed and how it ended, for tests of whole programs.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace support {

struct Outcome {
  int status = -1;     // the exit status, or -1 when it did not exit by itself
  std::string output;  // what it wrote; stderr too when the command line sends it there
};

inline Outcome run_command(const std::string& command) {
  Outcome r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 512> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

}  // namespace support
