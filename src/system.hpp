// Typed wrappers over the Linux system calls the program makes. Each gives
// the kernel's raw result: a negative errno on failure.
#pragma once

#include "arch.hpp"

namespace prog {

using u8 = unsigned char;
// The program's numbers: 64 bits on every machine, wrapping modulo 2^64.
using u64 = __UINT64_TYPE__;
// Sizes, counts of bytes and addresses: the machine's word, 32 or 64 bits.
// A number becomes a size only through a check that it fits (size_from).
using usize = __SIZE_TYPE__;
static_assert(sizeof(u64) == 8);
// A raw system-call result is a signed word: long on every Linux ABI here.
static_assert(sizeof(long) == sizeof(usize) && sizeof(void*) == sizeof(usize));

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
// O_LARGEFILE where the machine needs it: without it a 32-bit program is
// refused a file of 2 GiB or more (EOVERFLOW); 64-bit programs imply it.
inline constexpr long OPEN_RDONLY_LARGE = OPEN_RDONLY | arch::OPEN_LARGEFILE;
inline constexpr long OPEN_RDWR = 2;
inline constexpr long OPEN_AT_CWD = -100;  // AT_FDCWD
inline constexpr long MMAP_PROT_RW = 3;    // PROT_READ | PROT_WRITE
inline constexpr long MMAP_PRIVATE = 2;
inline constexpr long PRCTL_THP_DISABLE = 41;  // PR_SET_THP_DISABLE

// A raw result in [-4095, -1] is -errno; this also holds for mmap's address.
inline bool is_error(long r) { return static_cast<usize>(r) > ~usize(4095); }

long open(const char* path, long flags, long mode);
long close(int fd);
long mmap(void* addr, usize length, long prot, long flags, int fd, long offset);
long munmap(void* addr, usize length);
long prctl(long option, long arg);
[[noreturn]] void exit(int status);

// read and write run once per record: inline, so the loops around them
// cost no calls.
inline long read(int fd, void* buf, usize count) {
  return arch::syscall_impl(arch::NR_read, fd, reinterpret_cast<long>(buf),
                            static_cast<long>(count));
}

inline long write(int fd, const void* buf, usize count) {
  return arch::syscall_impl(arch::NR_write, fd, reinterpret_cast<long>(buf),
                            static_cast<long>(count));
}

}  // namespace prog
