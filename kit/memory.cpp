// How the C library hands out memory.
#include <cstdlib>  // says which C library this is
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "kit/kit.h"

namespace kit {

namespace {

// The C library's own starting point, which it would otherwise raise as large blocks are freed.
constexpr int kLargeBlock = 128 * 1024;

}  // namespace

void SeparateLargeBlocks() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

}  // namespace kit
