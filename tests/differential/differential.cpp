// The differential test of the arithmetic: the x87 path and the MPFR emulation run the same
// cases and must give identical texts, bits and errors.
//
//   calc_differential compare [COUNT]   both implementations (x86-64 with the x87 path):
//                                       every edge case and COUNT generated ones
//   calc_differential write FILE [COUNT] the same cases with the x87 path's outcomes
//   calc_differential check FILE         the emulation against such a file, on any machine,
//                                       and the x87 path too where it is built
//
// COUNT defaults to CHARGE_DIFFERENTIAL_CASES from the environment, else 50000 (the fast
// sample); CHARGE_DIFFERENTIAL_SEED chooses other generated cases.

#include "calc/charge_time.h"
#include "calc/float_environment.h"
#include "differential_case.h"
#include "outcome.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using differential::Case;

using Emulated = calc::emulated::EmulatedArithmetic;

#if defined(CHARGE_DIFFERENTIAL_HAS_X87)
using X87 = calc::X87Arithmetic;

// Only compare and write generate cases; check reads them.
long CaseCount(int argc, char **argv, int at) {
  if (argc > at) {
    return std::atol(argv[at]);
  }
  const char *fromEnvironment = std::getenv("CHARGE_DIFFERENTIAL_CASES");
  return fromEnvironment != nullptr ? std::atol(fromEnvironment) : 50000;
}

std::uint64_t Seed() {
  const char *fromEnvironment = std::getenv("CHARGE_DIFFERENTIAL_SEED");
  return fromEnvironment != nullptr ? std::strtoull(fromEnvironment, nullptr, 10) : 20261216;
}

// Calls visit(case) for every edge case, then for `count` generated ones.
template <class Visit> void ForEachCase(long count, Visit visit) {
  for (const Case &c : differential::EdgeCases()) {
    visit(c);
  }
  std::mt19937_64 random(Seed());
  for (long i = 0; i < count; ++i) {
    visit(differential::RandomCase(random));
  }
}

#endif

// Counts and reports the cases whose outcomes differ; the first few in full.
class Tally {
public:
  void Add(const Case &c, const std::string &expected, const std::string &emulated) {
    ++cases_;
    if (expected == emulated) {
      return;
    }
    if (++mismatches_ <= 20) {
      std::cout << "MISMATCH " << differential::CaseLine(c) << "\n  x87:       " << expected
                << "\n  emulation: " << emulated << "\n";
    }
  }

  int Finish(const char *what) const {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::printf("%s: %ld cases in %.2f s, %ld differ\n", what, cases_, seconds, mismatches_);
    return mismatches_ == 0 && cases_ > 0 ? 0 : 1;
  }

private:
  long cases_ = 0;
  long mismatches_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

int Check(const char *path) {
  std::ifstream file(path);
  if (!file) {
    std::cerr << "cannot read " << path << "\n";
    return 2;
  }
  Tally tally;
#if defined(CHARGE_DIFFERENTIAL_HAS_X87)
  Tally x87Tally; // this machine's x87 (32-bit x86) against the file's
#endif
  std::string line;
  while (std::getline(file, line)) {
    // The case, a tab, and the x87 path's outcome.
    const std::size_t split = line.rfind('\t');
    Case c{};
    if (split == std::string::npos || !differential::ParseCaseLine(line.substr(0, split), c)) {
      std::cerr << "unreadable line: " << line << "\n";
      return 2;
    }
    tally.Add(c, line.substr(split + 1), differential::Outcome<Emulated>(c));
#if defined(CHARGE_DIFFERENTIAL_HAS_X87)
    x87Tally.Add(c, line.substr(split + 1), differential::Outcome<X87>(c));
#endif
  }
  int failed = tally.Finish("emulation against the x87 path's outcomes");
#if defined(CHARGE_DIFFERENTIAL_HAS_X87)
  failed |= x87Tally.Finish("this x87 path against the x87 path's outcomes");
#endif
  return failed;
}

} // namespace

int main(int argc, char **argv) {
  calc::ResetFloatingPointState();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "check" && argc > 2) {
    return Check(argv[2]);
  }
#if defined(CHARGE_DIFFERENTIAL_HAS_X87)
  if (mode == "compare") {
    Tally tally;
    ForEachCase(CaseCount(argc, argv, 2), [&tally](const Case &c) {
      tally.Add(c, differential::Outcome<X87>(c), differential::Outcome<Emulated>(c));
    });
    return tally.Finish("x87 path against the emulation");
  }
  if (mode == "write" && argc > 2) {
    std::ofstream file(argv[2]);
    long written = 0;
    ForEachCase(CaseCount(argc, argv, 3), [&file, &written](const Case &c) {
      file << differential::CaseLine(c) << '\t' << differential::Outcome<X87>(c) << '\n';
      ++written;
    });
    std::printf("wrote %ld cases with the x87 path's outcomes to %s\n", written, argv[2]);
    return file ? 0 : 2;
  }
#endif
  std::cerr << "usage: calc_differential compare [COUNT] | write FILE [COUNT] | check FILE\n"
               "(compare and write need the x87 path)\n";
  return 2;
}
