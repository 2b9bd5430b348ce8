#pragma once
// How the program asks the C library's allocator to behave.

// Called once at start, before any drawing is made. A drawing is hundreds of thousands of
// small objects, freed together when it is closed or replaced. The allocator's default keeps
// each freed small block apart in a quick list without merging it with its neighbours; the
// next request of a kilobyte or more then merges every block of every list in one long pause,
// reading freed memory that has long left the caches. Merged as they are freed instead, the
// neighbours are still at hand: freeing and opening a large drawing take a third less time.
void TuneAllocator();
