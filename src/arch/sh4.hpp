// SuperH SH-4 Linux (32-bit, little-endian): the system-call instruction,
// the call numbers, the entry stub. Number in r3, arguments in r4 to r7, r0
// and r1; result in r0; `trapa #0x16` (0x10 plus the most arguments any call
// here takes), which may leave the T bit changed.
#pragma once

namespace prog::arch {

inline constexpr long NR_read = 3;
inline constexpr long NR_write = 4;
inline constexpr long NR_close = 6;
inline constexpr long NR_mprotect = 125;
inline constexpr long NR_munmap = 91;
inline constexpr long NR_prctl = 172;
// mmap2: the offset counts pages; ours is 0.
inline constexpr long NR_mmap = 192;
inline constexpr long NR_exit_group = 252;
inline constexpr long NR_openat = 295;
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0100000;
// What the program relocates itself with (reloc.cpp): R_SH_RELATIVE.
inline constexpr relocs RELOCS{.relative = {165}};

#define PROG_SH_TRAP "trapa #0x16"

[[gnu::always_inline]] inline long syscall_impl(long n, long a) {
  register long r3 asm("r3") = n;
  register long r4 asm("r4") = a;
  register long r0 asm("r0");
  asm volatile(PROG_SH_TRAP : "=r"(r0) : "r"(r3), "r"(r4) : "t", "memory");
  return r0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b) {
  register long r3 asm("r3") = n;
  register long r4 asm("r4") = a;
  register long r5 asm("r5") = b;
  register long r0 asm("r0");
  asm volatile(PROG_SH_TRAP
               : "=r"(r0)
               : "r"(r3), "r"(r4), "r"(r5)
               : "t", "memory");
  return r0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b,
                                                long c) {
  register long r3 asm("r3") = n;
  register long r4 asm("r4") = a;
  register long r5 asm("r5") = b;
  register long r6 asm("r6") = c;
  register long r0 asm("r0");
  asm volatile(PROG_SH_TRAP
               : "=r"(r0)
               : "r"(r3), "r"(r4), "r"(r5), "r"(r6)
               : "t", "memory");
  return r0;
}

[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d) {
  register long r3 asm("r3") = n;
  register long r4 asm("r4") = a;
  register long r5 asm("r5") = b;
  register long r6 asm("r6") = c;
  register long r7 asm("r7") = d;
  register long r0 asm("r0");
  asm volatile(PROG_SH_TRAP
               : "=r"(r0)
               : "r"(r3), "r"(r4), "r"(r5), "r"(r6), "r"(r7)
               : "t", "memory");
  return r0;
}

// The fifth argument goes in r0, where the result comes back.
[[gnu::always_inline]] inline long syscall_impl(long n, long a, long b, long c,
                                                long d, long e, long f) {
  register long r3 asm("r3") = n;
  register long r4 asm("r4") = a;
  register long r5 asm("r5") = b;
  register long r6 asm("r6") = c;
  register long r7 asm("r7") = d;
  register long r0 asm("r0") = e;
  register long r1 asm("r1") = f;
  asm volatile(PROG_SH_TRAP
               : "+r"(r0)
               : "r"(r3), "r"(r4), "r"(r5), "r"(r6), "r"(r7), "r"(r1)
               : "t", "memory");
  return r0;
}

#undef PROG_SH_TRAP

}  // namespace prog::arch

// The kernel leaves r15 pointing at argc. Each function computes its own GOT
// pointer (r12), so the stub needs none: it clears the frame pointer (r14)
// and aligns r15 to 8 bytes; hands r15 and the load bias (mova gives this
// code's address, a word beside it the link-time distance to __ehdr_start)
// to the relocator, and what it gives back to the driver, each called
// PC-relatively (bsrf adds the offset to the address past its delay slot).
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                              \
  asm(".text\n"                                                              \
      ".global _start\n"                                                     \
      ".type _start, @function\n"                                            \
      "_start:\n"                                                            \
      "  mov r15, r4\n"                                                      \
      "  mova 3f, r0\n"                                                      \
      "  mov.l 3f, r5\n"                                                     \
      "  add r0, r5\n"                                                       \
      "  mov #-8, r0\n"                                                      \
      "  and r0, r15\n"                                                      \
      "  mov #0, r14\n"                                                      \
      "  mov.l 4f, r1\n"                                                     \
      "  bsrf r1\n"                                                          \
      "  nop\n"                                                              \
      "1:\n"                                                                 \
      "  mov r0, r4\n"                                                       \
      "  mov.l 5f, r1\n"                                                     \
      "  bsrf r1\n"                                                          \
      "  nop\n"                                                              \
      "2:\n"                                                                 \
      "  bra 2b\n"                                                           \
      "  nop\n"                                                              \
      "  .align 2\n"                                                         \
      "3:\n"                                                                 \
      "  .long __ehdr_start - 3b\n"                                          \
      "4:\n"                                                                 \
      "  .long prog_relocate - 1b\n"                                         \
      "5:\n"                                                                 \
      "  .long " driver " - 2b\n"                                            \
      ".size _start, . - _start\n")
// clang-format on
