/*
 * Gives the program's name for its messages, and ends a start-up that cannot go on.
 */
#include "app/start_up_failure.h"

#include "app/held_standard_error.h"
#include "app/write_all.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

std::string ProgramName(const char *programPath) {
  std::string name = programPath ? programPath : "";
  // For "/opt/tools/calc" the name is "calc"; a path with no slash is kept whole, and a null path
  // gives an empty name.
  if (const auto slash = name.rfind('/'); slash != std::string::npos) {
    name.erase(0, slash + 1);
  }
  return name;
}

void EndStartUp(const std::string &program, const std::string &what) {
  // Every stdio stream is flushed, so buffered text comes out before the held text and the
  // write(2) line.
  std::fflush(nullptr);
  PassOnHeldStandardError();
  const std::string line = program + ": cannot start: " + what + ".\n";
  WriteAll(STDERR_FILENO, line.data(), line.size());
  std::_Exit(0);
}
