/*
 * Truncates steady-clock milliseconds to 32 bits, wrapping about every 49.7 days.
 */
#include "Tick.h"

#include <chrono>

std::uint32_t GetTickCount32() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
