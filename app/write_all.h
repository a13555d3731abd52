#pragma once
// Writing to a descriptor until all is written or it fails. Only write(2): safe inside a
// signal handler and while start-up is failing, where stdio may be half torn down.

#include <cstddef>
#include <unistd.h>

inline void WriteAll(int fd, const char *data, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written <= 0) {
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}
