// ComputeChargeTime on typical inputs: the arithmetic the build selected (the x87 path on
// x86-64 by default), the MPFR emulation of the x87 beside it, and the glibc work it
// replaces, two strtold and two snprintf("%.15Lg"), as a reference for the cost.
//
//   build-dir/benchmarks/charge_benchmarks --benchmark_min_time=1

#include "calc/charge_time.h"
#include "calc/float_environment.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

struct Inputs {
  const char *capacity;
  const char *current;
  char separator;
};

constexpr std::array<Inputs, 3> kInputs = {{
    {"1100", "250", '.'},
    {"2850,5", "1e3", ','},
    {"1234567890123456789012345", "250", '.'}, // a 25-digit capacity
}};

void SetLabel(benchmark::State &state, const Inputs &inputs) {
  state.SetLabel(std::string(inputs.capacity) + " / " + inputs.current);
}

void BM_ComputeChargeTime(benchmark::State &state) {
  const Inputs &inputs = kInputs[static_cast<std::size_t>(state.range(0))];
  calc::ResetFloatingPointState();
  for (auto _ : state) {
    calc::ChargeTimeTexts texts =
        calc::ComputeChargeTime(inputs.capacity, inputs.current, inputs.separator);
    benchmark::DoNotOptimize(texts);
  }
  SetLabel(state, inputs);
}
BENCHMARK(BM_ComputeChargeTime)->DenseRange(0, kInputs.size() - 1);

void BM_EmulatedComputeChargeTime(benchmark::State &state) {
  const Inputs &inputs = kInputs[static_cast<std::size_t>(state.range(0))];
  calc::ResetFloatingPointState();
  for (auto _ : state) {
    calc::ChargeTimeTexts texts = calc::ComputeChargeTime<calc::emulated::EmulatedArithmetic>(
        inputs.capacity, inputs.current, inputs.separator);
    benchmark::DoNotOptimize(texts);
  }
  SetLabel(state, inputs);
}
BENCHMARK(BM_EmulatedComputeChargeTime)->DenseRange(0, kInputs.size() - 1);

// The same two conversions in and two out with the C library: strtold reads the texts
// (with a full stop: the C locale has no other separator) and snprintf writes the whole
// hours and the minutes the calculation gives.
void BM_GlibcReference(benchmark::State &state) {
  const Inputs &inputs = kInputs[static_cast<std::size_t>(state.range(0))];
  std::string capacity = inputs.capacity;
  std::string current = inputs.current;
  for (char *text : {capacity.data(), current.data()}) {
    for (; *text != '\0'; ++text) {
      *text = *text == inputs.separator ? '.' : *text;
    }
  }
  const calc::ChargeTimeTexts texts =
      calc::ComputeChargeTime(inputs.capacity, inputs.current, inputs.separator);
  const long double hours = std::strtold(texts.hours.c_str(), nullptr);
  const long double minutes = std::strtold(texts.minutes.c_str(), nullptr);

  std::array<char, 64> hoursText{};
  std::array<char, 64> minutesText{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strtold(current.c_str(), nullptr));
    benchmark::DoNotOptimize(std::strtold(capacity.c_str(), nullptr));
    benchmark::DoNotOptimize(std::snprintf(hoursText.data(), hoursText.size(), "%.15Lg", hours));
    benchmark::DoNotOptimize(
        std::snprintf(minutesText.data(), minutesText.size(), "%.15Lg", minutes));
    benchmark::ClobberMemory();
  }
  SetLabel(state, inputs);
}
BENCHMARK(BM_GlibcReference)->DenseRange(0, kInputs.size() - 1);

} // namespace

BENCHMARK_MAIN();
