#include "app/start_up_resources.h"

#include <QThreadPool>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>

namespace {
constexpr long kMiB = 1024 * 1024;
// Qt starts two threads while it starts: one reads X events, one serves the session bus.
// None after (see QThreadPool::globalInstance below).
constexpr int kThreadsToStart = 2;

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

// Starts the threads Qt will start, all alive at once, and lets them end: their stacks stay
// with the C library, which hands them to the next threads started.
std::string ThreadsMissing(int count) {
  static std::mutex hold;
  std::unique_lock<std::mutex> held(hold);
  pthread_t threads[kThreadsToStart];
  int started = 0;
  int error = 0;
  for (; started < count; ++started) {
    error = ::pthread_create(
        &threads[started], nullptr,
        [](void *) -> void * {
          const std::lock_guard<std::mutex> released(hold);
          return nullptr;
        },
        nullptr);
    if (error != 0) {
      break;
    }
  }
  held.unlock();
  for (int i = 0; i < started; ++i) {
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
    missing = ThreadsMissing(kThreadsToStart);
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

// Qt's raster painter and its image conversions and scaling hand a large piece of work to
// worker threads of the global pool, and wait for them; a worker that cannot start (a
// limit the start-up check let through, met later, by a larger paint) is waited for for
// good. The program paints on its one GUI thread: where Qt finds no pool it does the work
// itself, on the thread that asked, as it does within a pool thread. Defined here, this
// takes the place of Qt's own for every caller outside QtCore; nothing of the program uses
// the pool.
QThreadPool *QThreadPool::globalInstance() { return nullptr; }
