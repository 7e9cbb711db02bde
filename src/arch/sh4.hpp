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
// pointer (r12), so the stub needs none; it calls PC-relatively. A branch's
// delay slot runs before its target. The load bias is where __ehdr_start lies:
// it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                          \
  asm(".text\n"                                                                          \
      ".global _start\n"                                                                 \
      ".type _start, @function\n"                                                        \
      "_start:\n"                                                                        \
      "  mov r15, r4\n"              /* the 1st argument: argc's address */              \
      "  mova 3f, r0\n"              /* r0 (mova's one target): 3's run-time address, */ \
      "  mov.l 3f, r5\n"             /* r5: the word at 3, __ehdr_start - 3, */          \
      "  add r0, r5\n"               /* the 2nd argument, their sum: the load bias */    \
      "  mov #-8, r0\n"              /* the mask, in r0, free again, */                  \
      "  and r0, r15\n"              /* r15 aligned down to 8 bytes */                   \
      "  mov #0, r14\n"              /* no frame pointer: backtraces end here */         \
      "  mov.l 4f, r1\n"             /* the distance from 1 to the relocator: */         \
      "  bsrf r1\n"                  /* calls 1 + r1 (past the delay slot); pr: 1 */     \
      "  nop\n"                      /* (delay slot) */                                  \
      "1:\n"                                                                             \
      "  mov r0, r4\n"               /* argc's address, given back: its one argument */  \
      "  mov.l 5f, r1\n"             /* the distance from 2 to the driver: */            \
      "  bsrf r1\n"                  /* calls it; it never returns */                    \
      "  nop\n"                      /* (delay slot) */                                  \
      "2:\n"                                                                             \
      "  bra 2b\n"                   /* if it ever returned: here for ever */            \
      "  nop\n"                      /* (delay slot) */                                  \
      "  .align 2\n"                 /* the words below, aligned for mova and mov.l */   \
      "3:\n"                                                                             \
      "  .long __ehdr_start - 3b\n"  /* link-time distances, the same wherever */        \
      "4:\n"                                                                             \
      "  .long prog_relocate - 1b\n" /* the program lies */                              \
      "5:\n"                                                                             \
      "  .long " driver " - 2b\n"                                                        \
      ".size _start, . - _start\n")
// clang-format on
