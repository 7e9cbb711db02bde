// The program's own allocator: private zero-filled regions mapped from the
// zero device. No heap and no size header: the caller keeps the size.
#pragma once

#include "system.hpp"

namespace prog {

inline constexpr char ZERO_DEV[] = "/dev/zero";

// Mappings come in whole pages of this size.
inline constexpr u64 PAGE = 4096;

// A region of at least `size` bytes that reads as zeros, or the run ends with
// the allocation message. 0 bytes give an empty region and cost nothing.
void* malloc(u64 size);

// Unmaps a region from malloc; `size` is the one it was asked for.
void free(void* region, u64 size);

}  // namespace prog
