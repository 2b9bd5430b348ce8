#pragma once
#include <cstdint>

// Milliseconds of a monotonic clock, wrapping like a 32-bit tick count.
std::uint32_t GetTickCount32();
