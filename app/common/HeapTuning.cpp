#include "app/common/HeapTuning.h"

#include <cstdlib>  // a libc header first, so that __GLIBC__ is known
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace unpark {

void TuneHeap() {
#if defined(__GLIBC__)
  // glibc raises its mmap threshold to the largest block freed so far (up to 32 MB), after which
  // such blocks live in the heap for good; a fixed threshold turns that off.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace unpark
