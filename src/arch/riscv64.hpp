// riscv64 Linux: the system-call instruction and the entry stub; the call
// numbers are the kernel's generic table. Number in a7, arguments in a0 to
// a5, result in a0; `ecall`.
#pragma once

#include "generic_calls.hpp"

namespace prog::arch {

inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0;  // implied by the 64-bit kernel
// What the program relocates itself with (reloc.cpp): R_RISCV_RELATIVE.
inline constexpr relocs RELOCS{.relative = {3}};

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

// The kernel leaves sp pointing at argc, 16-byte aligned. The linker may
// turn accesses to small globals into gp-relative ones, and nothing else
// sets gp: load it first, PC-relative and unrelaxed (else this very load
// would become gp-relative), and the load bias alike. Clear the frame
// pointer, hand the stack pointer and the bias to the relocator, what it
// gives back to the driver, and never come back.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                              \
  asm(".text\n"                                                              \
      ".global _start\n"                                                     \
      ".type _start, @function\n"                                            \
      "_start:\n"                                                            \
      "  .option push\n"                                                     \
      "  .option norelax\n"                                                  \
      "  lla gp, __global_pointer$\n"                                        \
      "  lla a1, __ehdr_start\n"                                             \
      "  .option pop\n"                                                      \
      "  li s0, 0\n"                                                         \
      "  mv a0, sp\n"                                                        \
      "  andi sp, sp, -16\n"                                                 \
      "  call prog_relocate\n"                                               \
      "  call " driver "\n"                                                  \
      "  unimp\n"                                                            \
      ".size _start, . - _start\n")
// clang-format on
