// sparc64 Linux: the call numbers and the entry stub; the system call is
// sparc_ta.hpp's, by `ta 0x6d`, the error's carry in xcc.
#pragma once

#define SPARC_TRAP "ta 0x6d"
#define SPARC_CARRY_CC "%%xcc"
#include "sparc_ta.hpp"

namespace prog::arch {

inline constexpr long NR_mmap = 71;  // 64-bit only: 32-bit sparc has mmap2
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0;  // every open is large on sparc64
// What the program relocates itself with (reloc.cpp): R_SPARC_RELATIVE, in
// RELA entries.
inline constexpr relocs RELOCS{.relative = {22}};

}  // namespace prog::arch

// The kernel leaves argc past the stack bias (2047) and the register save area
// of the first window (128 bytes). The GOT's slots hold link-time addresses
// until the relocator has added the load bias. %pc22 and %pc10 count from their
// own instruction. A call's delay slot runs before the callee. The load bias is
// where __ehdr_start lies: it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                                     \
  asm(".text\n"                                                                                     \
      ".global _start\n"                                                                            \
      ".type _start, #function\n"                                                                   \
      "_start:\n"                                                                                   \
      "  add %sp, 2047 + 128, %l0\n"             /* l0, kept across calls: argc's address */        \
      "  add %sp, 2047, %g1\n"                   /* the stack pointer without its bias, */          \
      "  and %g1, -16, %g1\n"                    /* aligned down to 16 bytes, */                    \
      "  sub %g1, 2047 + 176, %sp\n"             /* less the least frame, 128 + 48, biased */       \
      "  mov %g0, %fp\n"                         /* no frame pointer: backtraces end here */        \
      "1:\n"                                                                                        \
      "  rd %pc, %g1\n"                          /* g1: the run-time address of 1 */                \
      "  sethi %pc22(__ehdr_start + 4), %o1\n"   /* __ehdr_start - 1, high bits; + 4: from 1 + 4 */ \
      "  or %o1, %pc10(__ehdr_start + 8), %o1\n" /* low 10 bits; + 8: from 1 + 8 */                 \
      "  sra %o1, 0, %o1\n"                      /* sign-extended: __ehdr_start lies below */       \
      "  add %g1, %o1, %o1\n"                    /* the 2nd argument: the load bias */              \
      "  call prog_relocate\n"                   /* the return address in o7 */                     \
      "  mov %l0, %o0\n"                         /* (delay slot) the 1st argument: argc's */        \
      "  call " driver "\n"                      /* never returns */                                \
      "  mov %l0, %o0\n"                         /* (delay slot) its one argument, argc's */        \
      "  unimp 0\n"                              /* illtrap 0 (clang cannot spell it): a trap */    \
      ".size _start, . - _start\n")
// clang-format on
