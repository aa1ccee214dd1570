// Times the start's check of the payloads (the Adler-32 of both stored streams against the sums
// the build wrote) against inflating both streams whole in memory, the check it stands for.
// The first check of the process reads the stored tables from the program's file for the first
// time, as the installer's start does; the median is the same with them in memory.
//   bench_payload_check [count]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/GB_PelmoraP2P_exe.h"
#include "engine/GB_Uninstall_exe.h"
#include "engine/PayloadTotals.h"

namespace {

double Ms(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// Takes the program and forgets it: only the inflating is timed.
class TDiscard final : public TPayloadTarget {
 public:
  void Progress(long long) override {}
  void Create() override {}
  void Write(const std::uint8_t*, std::size_t size) override { Bytes += static_cast<long long>(size); }
  long long Bytes = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  bool whole = true;
  const double first = Ms([&] { whole = PayloadsAreWhole(); });
  std::vector<double> checks, inflates;
  for (int i = 0; i < count; ++i) checks.push_back(Ms([&] { whole = whole && PayloadsAreWhole(); }));
  long long inflated = 0;
  for (int i = 0; i < count; ++i)
    inflates.push_back(Ms([&] {
      TDiscard target;
      InflatePayload(GB_PelmoraP2P_exe::Payload(), target);
      InflatePayload(GB_Uninstall_exe::Payload(), target);
      inflated = target.Bytes;
    }));
  const long long stored = GB_PelmoraP2P_exe::C + GB_Uninstall_exe::C;
  std::printf("payload check (Adler-32 of %lld stored bytes): first %.2f ms, median %.2f ms over %d; %s\n", stored,
              first, Median(checks), count, whole ? "whole" : "DAMAGED");
  std::printf("inflating both payloads in memory (%lld bytes): median %.2f ms over %d\n", inflated, Median(inflates),
              count);
  return whole ? 0 : 1;
}
