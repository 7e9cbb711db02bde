// aarch64 Linux: the system-call instruction and the entry stub; the call
// numbers are the kernel's generic table. Number in x8, arguments in x0 to
// x5, result in x0; `svc #0`.
#pragma once

#include "generic_calls.hpp"

namespace prog::arch {

inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0;  // implied by the 64-bit kernel
// What the program relocates itself with (reloc.cpp): R_AARCH64_RELATIVE.
inline constexpr relocs RELOCS{.relative = {1027}};

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  register long x8 asm("x8") = n;
  register long x0 asm("x0") = a;
  asm volatile("svc #0" : "+r"(x0) : "r"(x8) : "memory");
  return x0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  register long x8 asm("x8") = n;
  register long x0 asm("x0") = a;
  register long x1 asm("x1") = b;
  asm volatile("svc #0" : "+r"(x0) : "r"(x8), "r"(x1) : "memory");
  return x0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  register long x8 asm("x8") = n;
  register long x0 asm("x0") = a;
  register long x1 asm("x1") = b;
  register long x2 asm("x2") = c;
  asm volatile("svc #0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2) : "memory");
  return x0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long x8 asm("x8") = n;
  register long x0 asm("x0") = a;
  register long x1 asm("x1") = b;
  register long x2 asm("x2") = c;
  register long x3 asm("x3") = d;
  asm volatile("svc #0"
               : "+r"(x0)
               : "r"(x8), "r"(x1), "r"(x2), "r"(x3)
               : "memory");
  return x0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register long x8 asm("x8") = n;
  register long x0 asm("x0") = a;
  register long x1 asm("x1") = b;
  register long x2 asm("x2") = c;
  register long x3 asm("x3") = d;
  register long x4 asm("x4") = e;
  register long x5 asm("x5") = f;
  asm volatile("svc #0"
               : "+r"(x0)
               : "r"(x8), "r"(x1), "r"(x2), "r"(x3), "r"(x4), "r"(x5)
               : "memory");
  return x0;
}

}  // namespace prog::arch

// The kernel leaves sp pointing at argc. Clear the frame pointer so that
// backtraces end here, hand that pointer over with sp aligned to 16 bytes,
// and never come back (`bl` sets the link register itself). The relocator
// comes first: it takes that pointer and the load bias and gives the pointer
// back.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                              \
  asm(".text\n"                                                              \
      ".global _start\n"                                                     \
      ".type _start, %function\n"                                            \
      "_start:\n"                                                            \
      "  mov x29, #0\n"                                                      \
      "  mov x0, sp\n"                                                       \
      "  adrp x1, __ehdr_start\n"                                            \
      "  add x1, x1, :lo12:__ehdr_start\n"                                   \
      "  and sp, x0, #-16\n"                                                 \
      "  bl prog_relocate\n"                                                 \
      "  bl " driver "\n"                                                    \
      "  brk #0\n"                                                           \
      ".size _start, . - _start\n")
// clang-format on
