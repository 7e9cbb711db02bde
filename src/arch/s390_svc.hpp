// The s390 system call, the same on s390x and on 31-bit s390 (whose calls
// a 64-bit kernel takes through its compat layer): number in r1, arguments
// in r2 to r7, result in r2; `svc 0`. The numbers too are the same in both
// tables, and `mmap` (the old one) takes one argument on both: the address
// of a block of its six words.
#pragma once

namespace prog::arch {

inline constexpr long NR_read = 3;
inline constexpr long NR_write = 4;
inline constexpr long NR_close = 6;
inline constexpr long NR_mmap = 90;
inline constexpr long NR_munmap = 91;
inline constexpr long NR_mprotect = 125;
inline constexpr long NR_prctl = 172;
inline constexpr long NR_exit_group = 248;
inline constexpr long NR_openat = 288;
inline constexpr bool MMAP_ARGUMENT_BLOCK = true;
// What the program relocates itself with (reloc.cpp): R_390_RELATIVE.
inline constexpr relocs RELOCS{.relative = {12}};

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  register long r1 asm("r1") = n;
  register long r2 asm("r2") = a;
  asm volatile("svc 0" : "+r"(r2) : "r"(r1) : "memory");
  return r2;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  register long r1 asm("r1") = n;
  register long r2 asm("r2") = a;
  register long r3 asm("r3") = b;
  asm volatile("svc 0" : "+r"(r2) : "r"(r1), "r"(r3) : "memory");
  return r2;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  register long r1 asm("r1") = n;
  register long r2 asm("r2") = a;
  register long r3 asm("r3") = b;
  register long r4 asm("r4") = c;
  asm volatile("svc 0" : "+r"(r2) : "r"(r1), "r"(r3), "r"(r4) : "memory");
  return r2;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long r1 asm("r1") = n;
  register long r2 asm("r2") = a;
  register long r3 asm("r3") = b;
  register long r4 asm("r4") = c;
  register long r5 asm("r5") = d;
  asm volatile("svc 0"
               : "+r"(r2)
               : "r"(r1), "r"(r3), "r"(r4), "r"(r5)
               : "memory");
  return r2;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register long r1 asm("r1") = n;
  register long r2 asm("r2") = a;
  register long r3 asm("r3") = b;
  register long r4 asm("r4") = c;
  register long r5 asm("r5") = d;
  register long r6 asm("r6") = e;
  register long r7 asm("r7") = f;
  asm volatile("svc 0"
               : "+r"(r2)
               : "r"(r1), "r"(r3), "r"(r4), "r"(r5), "r"(r6), "r"(r7)
               : "memory");
  return r2;
}

}  // namespace prog::arch
