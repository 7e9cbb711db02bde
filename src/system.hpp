// Typed wrappers over the Linux system calls the program makes. Each gives
// the kernel's raw result: a negative errno on failure.
#pragma once

namespace prog {

using u8 = unsigned char;
using u64 = unsigned long;
using s64 = long;
static_assert(sizeof(u64) == 8, "LP64 only");

// For a function that only assembly calls: link-time optimisation can't see
// that call, so it must keep the function and its name.
#if __has_cpp_attribute(gnu::externally_visible)
#define PROG_CALLED_FROM_ASM [[gnu::used, gnu::externally_visible]]
#else
#define PROG_CALLED_FROM_ASM [[gnu::used]]
#endif

inline constexpr int STDOUT = 1;
inline constexpr int STDERR = 2;

inline constexpr long OPEN_RDONLY = 0;
inline constexpr long OPEN_RDWR = 2;
inline constexpr long OPEN_AT_CWD = -100;  // AT_FDCWD
inline constexpr long MMAP_PROT_RW = 3;    // PROT_READ | PROT_WRITE
inline constexpr long MMAP_PRIVATE = 2;

// A raw result in [-4095, -1] is -errno; this also holds for mmap's address.
inline bool is_error(long r) { return static_cast<u64>(r) > ~u64(4095); }

long open(const char* path, long flags, long mode);
long close(int fd);
long mmap(void* addr, u64 length, long prot, long flags, int fd, long offset);
long munmap(void* addr, u64 length);
[[noreturn]] void exit(int status);

}  // namespace prog

#include "arch.hpp"

namespace prog {

// read and write run once per record: inline, so the loops around them
// cost no calls.
inline long read(int fd, void* buf, u64 count) {
  return arch::syscall_impl(arch::NR_read, fd, reinterpret_cast<long>(buf),
                            static_cast<long>(count));
}

inline long write(int fd, const void* buf, u64 count) {
  return arch::syscall_impl(arch::NR_write, fd, reinterpret_cast<long>(buf),
                            static_cast<long>(count));
}

}  // namespace prog
