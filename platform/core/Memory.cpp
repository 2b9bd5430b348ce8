#include "platform/core/Memory.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void TuneAllocator() {
#if defined(__GLIBC__)
  // No quick lists: a freed block merges with its free neighbours at once.
  mallopt(M_MXFAST, 0);
#endif
}
