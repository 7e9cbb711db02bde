// RISC-V Linux, riscv64 and riscv32 alike: the system-call instruction and
// the entry stub; the call numbers are the kernel's generic table. Number in
// a7, arguments in a0 to a5, result in a0; `ecall`. Each row's file names
// what differs (its flags, and mmap's meaning at number 222).
#pragma once

#include "generic_calls.hpp"

namespace prog::arch {

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  register long a7 asm("a7") = n;
  register long a0 asm("a0") = a;
  asm volatile("ecall" : "+r"(a0) : "r"(a7) : "memory");
  return a0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  register long a7 asm("a7") = n;
  register long a0 asm("a0") = a;
  register long a1 asm("a1") = b;
  asm volatile("ecall" : "+r"(a0) : "r"(a7), "r"(a1) : "memory");
  return a0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  register long a7 asm("a7") = n;
  register long a0 asm("a0") = a;
  register long a1 asm("a1") = b;
  register long a2 asm("a2") = c;
  asm volatile("ecall" : "+r"(a0) : "r"(a7), "r"(a1), "r"(a2) : "memory");
  return a0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long a7 asm("a7") = n;
  register long a0 asm("a0") = a;
  register long a1 asm("a1") = b;
  register long a2 asm("a2") = c;
  register long a3 asm("a3") = d;
  asm volatile("ecall"
               : "+r"(a0)
               : "r"(a7), "r"(a1), "r"(a2), "r"(a3)
               : "memory");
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
  asm volatile("ecall"
               : "+r"(a0)
               : "r"(a7), "r"(a1), "r"(a2), "r"(a3), "r"(a4), "r"(a5)
               : "memory");
  return a0;
}

}  // namespace prog::arch

// The kernel leaves sp pointing at argc, 16-byte aligned. The linker may turn
// accesses to small globals into gp-relative ones (relaxation), and nothing
// else sets gp: it is set first, by a load kept from that itself. The load bias
// is where __ehdr_start lies: it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                         \
  asm(".text\n"                                                                         \
      ".global _start\n"                                                                \
      ".type _start, @function\n"                                                       \
      "_start:\n"                                                                       \
      "  .option push\n"              /* the assembler's options saved, */              \
      "  .option norelax\n"           /* and the two loads below kept PC-relative: */   \
      "  lla gp, __global_pointer$\n" /* gp, the base of relaxed accesses */            \
      "  lla a1, __ehdr_start\n"      /* the relocator's 2nd argument: the load bias */ \
      "  .option pop\n"               /* relaxation back on */                          \
      "  li s0, 0\n"                  /* no frame pointer: backtraces end here */       \
      "  mv a0, sp\n"                 /* 1st argument: argc's address */                \
      "  andi sp, sp, -16\n"          /* 16-byte aligned, as the ABI wants */           \
      "  call prog_relocate\n"        /* argc's address back in a0 */                   \
      "  call " driver "\n"           /* its one argument; never returns */             \
      "  unimp\n"                     /* a trap if it ever returned */                  \
      ".size _start, . - _start\n")
// clang-format on
