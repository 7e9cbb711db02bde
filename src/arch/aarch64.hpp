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

// The kernel leaves sp pointing at argc. The relocator comes first; the driver
// never returns. The load bias is where __ehdr_start lies: it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                        \
  asm(".text\n"                                                                        \
      ".global _start\n"                                                               \
      ".type _start, %function\n"                                                      \
      "_start:\n"                                                                      \
      "  mov x29, #0\n"                    /* no frame pointer: backtraces end here */ \
      "  mov x0, sp\n"                     /* the 1st argument: argc's address */      \
      "  adrp x1, __ehdr_start\n"          /* 2nd: the load bias, its page, */         \
      "  add x1, x1, :lo12:__ehdr_start\n" /* plus its offset in it */                 \
      "  and sp, x0, #-16\n"               /* sp 16-byte aligned, as the ABI wants */  \
      "  bl prog_relocate\n"               /* argc's address back in x0 */             \
      "  bl " driver "\n"                  /* its one argument; never returns */       \
      "  brk #0\n"                         /* a trap if it ever returned */            \
      ".size _start, . - _start\n")
// clang-format on
