// The call numbers of the kernel's generic table (asm-generic/unistd.h),
// which the machines without a table of their own share. It has no `open`:
// the callers use `openat`.
#pragma once

namespace prog::arch {

inline constexpr long NR_openat = 56;
inline constexpr long NR_close = 57;
inline constexpr long NR_read = 63;
inline constexpr long NR_write = 64;
inline constexpr long NR_exit_group = 94;
inline constexpr long NR_prctl = 167;
inline constexpr long NR_munmap = 215;
inline constexpr long NR_mmap = 222;  // mmap2 on a 32-bit machine
inline constexpr long NR_mprotect = 226;

}  // namespace prog::arch
