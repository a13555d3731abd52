#include "app/start_up_failure.h"

#include "app/held_standard_error.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

std::string ProgramName(const char *programPath) {
  std::string name = programPath ? programPath : "";
  if (const auto slash = name.rfind('/'); slash != std::string::npos) {
    name.erase(0, slash + 1);
  }
  return name;
}

void EndStartUp(const std::string &program, const std::string &what) {
  std::fflush(nullptr);
  PassOnHeldStandardError();
  const std::string line = program + ": cannot start: " + what + ".\n";
  const char *data = line.data();
  std::size_t size = line.size();
  while (size > 0) {
    const ssize_t written = ::write(STDERR_FILENO, data, size);
    if (written <= 0) {
      break;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  std::_Exit(0);
}
