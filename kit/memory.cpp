// How the C library hands out memory.
#include <cstdlib>  // says which C library this is
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "kit/internal.h"
#include "kit/kit_test.h"

namespace kit {

namespace {

// The C library's own starting point, which it would otherwise raise as large blocks are freed.
constexpr int kLargeBlock = 128 * 1024;  // bytes, not a screen size

// Freed picture memory that makes giving pages back worth a pass: a small puzzle's pieces, a few
// thumbnails. With 4 MiB, the pages a small puzzle left behind stayed with the game.
constexpr size_t kReturnAfter = size_t(1) << 20;

size_t gFreedPixels = 0;
int gMemoryReturns = 0;

}  // namespace

void SeparateLargeBlocks() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

int MemoryReturnsForTest() { return gMemoryReturns; }

namespace internal {

void NoteFreedPixels(size_t bytes) { gFreedPixels += bytes; }

// Small pictures (a puzzle's pieces) share the C library's heap, and freeing a puzzle's worth
// leaves free pages among the ones still used, which the library keeps. Giving them back walks
// the whole heap, a few milliseconds that a deal would feel, so it waits for a still frame.
void ReturnFreedMemory() {
  if (gFreedPixels < kReturnAfter) return;
  gFreedPixels = 0;
  ++gMemoryReturns;
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace internal

}  // namespace kit
