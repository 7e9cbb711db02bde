// The program's own allocator: private zero-filled regions mapped from the
// zero device. No heap and no size header: the caller keeps the size.
#pragma once

#include "initial_stack.hpp"
#include "system.hpp"

namespace prog {

// Each source's own, as the fixed texts are (console.hpp).
constexpr char ZERO_DEV[] = "/dev/zero";

// Mappings come in whole pages of this size: the kernel's, as the run learns
// it at entry (AT_PAGESZ), PAGE_DEFAULT until then.
extern usize page_size;

// The allocation message and status 1.
[[noreturn]] void out_of_memory();

// A number from the input as a size in memory. One that does not fit the
// machine's word is memory that can't be had: the run ends with the
// allocation message.
inline usize size_from(u64 n) {
  if constexpr (sizeof(usize) < sizeof(u64)) {
    if (n > static_cast<usize>(-1)) [[unlikely]]
      out_of_memory();
  }
  return static_cast<usize>(n);
}

// count × Each, or the allocation message when that would not fit a word.
// Each is a size the compiler knows, so the bound is a constant: a
// multiplication that checks itself would call __multi3 on sparc64 (clang).
template <usize Each>
usize size_times(usize count) {
  static_assert(Each != 0);
  constexpr usize most = ~usize(0) / Each;
  if (count > most) out_of_memory();
  return count * Each;
}

// A region of at least `size` bytes that reads as zeros, or the run ends with
// the allocation message. 0 bytes give an empty region and cost nothing.
void* malloc(usize size);

// Unmaps a region from malloc; `size` is the one it was asked for.
void free(void* region, usize size);

}  // namespace prog
