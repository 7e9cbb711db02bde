// loongarch64 Linux: the system-call instruction and the entry stub; the call
// numbers are the kernel's generic table. Number in a7, arguments in a0 to
// a5, result in a0; `syscall 0`, which may clobber t0 to t8 as well.
#pragma once

#include "generic_calls.hpp"

namespace prog::arch {

inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0;  // implied by the 64-bit kernel
// What the program relocates itself with (reloc.cpp): R_LARCH_RELATIVE.
inline constexpr relocs RELOCS{.relative = {3}};

// The kernel returns with the temporaries t0 to t8 undefined.
#define PROG_LARCH_CLOBBERS \
  "memory", "$t0", "$t1", "$t2", "$t3", "$t4", "$t5", "$t6", "$t7", "$t8"

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  register long a7 asm("a7") = n;
  register long a0 asm("a0") = a;
  asm volatile("syscall 0" : "+r"(a0) : "r"(a7) : PROG_LARCH_CLOBBERS);
  return a0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  register long a7 asm("a7") = n;
  register long a0 asm("a0") = a;
  register long a1 asm("a1") = b;
  asm volatile("syscall 0" : "+r"(a0) : "r"(a7), "r"(a1) : PROG_LARCH_CLOBBERS);
  return a0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  register long a7 asm("a7") = n;
  register long a0 asm("a0") = a;
  register long a1 asm("a1") = b;
  register long a2 asm("a2") = c;
  asm volatile("syscall 0"
               : "+r"(a0)
               : "r"(a7), "r"(a1), "r"(a2)
               : PROG_LARCH_CLOBBERS);
  return a0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long a7 asm("a7") = n;
  register long a0 asm("a0") = a;
  register long a1 asm("a1") = b;
  register long a2 asm("a2") = c;
  register long a3 asm("a3") = d;
  asm volatile("syscall 0"
               : "+r"(a0)
               : "r"(a7), "r"(a1), "r"(a2), "r"(a3)
               : PROG_LARCH_CLOBBERS);
  return a0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register long a7 asm("a7") = n;
  register long a0 asm("a0") = a;
  register long a1 asm("a1") = b;
  register long a2 asm("a2") = c;
  register long a3 asm("a3") = d;
  register long a4 asm("a4") = e;
  register long a5 asm("a5") = f;
  asm volatile("syscall 0"
               : "+r"(a0)
               : "r"(a7), "r"(a1), "r"(a2), "r"(a3), "r"(a4), "r"(a5)
               : PROG_LARCH_CLOBBERS);
  return a0;
}

#undef PROG_LARCH_CLOBBERS

}  // namespace prog::arch

// The kernel leaves sp pointing at argc, 16-byte aligned. The relocator comes
// first; the driver never returns. The load bias is where __ehdr_start lies:
// it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                       \
  asm(".text\n"                                                                       \
      ".global _start\n"                                                              \
      ".type _start, @function\n"                                                     \
      "_start:\n"                                                                     \
      "  move $fp, $zero\n"              /* no frame pointer: backtraces end here */  \
      "  move $a0, $sp\n"                /* the 1st argument: argc's address */       \
      "  la.pcrel $a1, __ehdr_start\n"   /* 2nd: the load bias, PC-relative */        \
      "  bstrins.d $sp, $zero, 3, 0\n"   /* sp 16-byte aligned, as the ABI wants */   \
      "  bl prog_relocate\n"             /* argc's address back in a0 */              \
      "  bl " driver "\n"                /* its one argument; never returns */        \
      "  break 0\n"                      /* a trap if it ever returned */             \
      ".size _start, . - _start\n")
// clang-format on
