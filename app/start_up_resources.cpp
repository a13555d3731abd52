#include "app/start_up_resources.h"

#include "app/qt_worker_thread.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
constexpr long kMiB = 1024 * 1024;
// The stacks of the threads Qt starts while it starts: one reads X events and one serves the
// session bus, each with the system's usual stack (0), and the one worker of its pool with
// a small one (app/qt_worker_thread.h). None after.
constexpr std::size_t kThreadStacksToStart[] = {0, 0, kQtWorkerStackBytes};

bool Limited(int resource, rlim_t *limit) {
  struct rlimit current {};
  if (::getrlimit(resource, &current) != 0 || current.rlim_cur == RLIM_INFINITY) {
    return false;
  }
  *limit = current.rlim_cur;
  return true;
}

std::string MiB(rlim_t bytes) { return std::to_string(bytes / kMiB) + " MiB"; }

std::string DescriptorsMissing(int needed) {
  const int free = FreeDescriptors(needed);
  if (free >= needed) {
    return {};
  }
  rlim_t limit = 0;
  const std::string of =
      Limited(RLIMIT_NOFILE, &limit) ? " of the " + std::to_string(limit) + " allowed" : "";
  return "too few free file descriptors: " + std::to_string(free) + of +
         " (ulimit -n) are free, and starting takes " + std::to_string(needed);
}

// What the process has not mapped yet of its limit, in whole MiB; -1 where unknown.
long AddressSpaceLeftMiB(rlim_t limit) {
  std::FILE *statm = std::fopen("/proc/self/statm", "re");
  unsigned long pages = 0;
  const bool read = statm && std::fscanf(statm, "%lu", &pages) == 1;
  if (statm) {
    std::fclose(statm);
  }
  const rlim_t mapped = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
  if (!read || mapped > limit) {
    return -1;
  }
  return static_cast<long>((limit - mapped) / kMiB);
}

// Reserves address space without using any memory, only to learn whether it is there.
std::string AddressSpaceMissing(long neededMiB) {
  rlim_t limit = 0;
  if (!Limited(RLIMIT_AS, &limit)) {
    return {};
  }
  const std::size_t size = static_cast<std::size_t>(neededMiB * kMiB);
  void *room = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room != MAP_FAILED) {
    ::munmap(room, size);
    return {};
  }
  const long left = AddressSpaceLeftMiB(limit);
  return "too little address space: it is limited to " + MiB(limit) + " (ulimit -v)" +
         (left >= 0 ? ", " + std::to_string(left) + " MiB of it are left," : ",") +
         " and starting needs about " + std::to_string(neededMiB) + " MiB";
}

// The limit most likely to have stopped a thread: its stack takes address space, and each
// thread counts as a process of the user's.
std::string ThreadLimit() {
  rlim_t limit = 0;
  if (Limited(RLIMIT_AS, &limit)) {
    return "; the address space is limited to " + MiB(limit) + " (ulimit -v)";
  }
  if (Limited(RLIMIT_NPROC, &limit)) {
    return "; the user's processes and threads are limited to " + std::to_string(limit) +
           " (ulimit -u)";
  }
  return {};
}

// Starts the threads Qt will start, with their stacks, all alive at once, and lets them
// end: their stacks stay with the C library, which hands them to the next threads started
// with stacks of the same size.
std::string ThreadsMissing() {
  static std::mutex hold;
  std::unique_lock<std::mutex> held(hold);
  pthread_t threads[std::size(kThreadStacksToStart)];
  std::size_t started = 0;
  int error = 0;
  for (const std::size_t stack : kThreadStacksToStart) {
    pthread_attr_t attributes;
    error = ::pthread_attr_init(&attributes);
    if (error != 0) {
      break;
    }
    if (stack != 0) {
      error = ::pthread_attr_setstacksize(&attributes, stack);
    }
    if (error == 0) {
      error = ::pthread_create(
          &threads[started], &attributes,
          [](void *) -> void * {
            const std::lock_guard<std::mutex> released(hold);
            return nullptr;
          },
          nullptr);
    }
    ::pthread_attr_destroy(&attributes);
    if (error != 0) {
      break;
    }
    ++started;
  }
  held.unlock();
  for (std::size_t i = 0; i < started; ++i) {
    ::pthread_join(threads[i], nullptr);
  }
  if (error == 0) {
    return {};
  }
  return NoThreadText(std::strerror(error));
}
} // namespace

std::string NoThreadText(const std::string &reason) {
  return "no thread can be started (" + reason + ")" + ThreadLimit();
}

int FreeDescriptors(int enough) {
  rlim_t limit = 0;
  const rlim_t end = Limited(RLIMIT_NOFILE, &limit) ? limit : RLIM_INFINITY;
  int free = 0;
  // The kernel gives out the lowest free number below the limit: count the free ones.
  for (rlim_t fd = 0; fd < end && free < enough; ++fd) {
    if (::fcntl(static_cast<int>(fd), F_GETFD) < 0 && errno == EBADF) {
      ++free;
    }
  }
  return free;
}

std::string MissingForStartUp() {
  std::string missing = DescriptorsMissing(kDescriptorsToStart);
  if (missing.empty()) {
    missing = AddressSpaceMissing(kAddressSpaceToStartMiB);
  }
  if (missing.empty()) {
    missing = ThreadsMissing();
  }
  return missing;
}

std::string ShortNow() {
  // One descriptor to reach the display, a few megabytes for a library.
  std::string missing = DescriptorsMissing(1);
  if (missing.empty()) {
    missing = AddressSpaceMissing(8);
  }
  return missing;
}
