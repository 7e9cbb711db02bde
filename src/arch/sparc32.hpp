// 32-bit sparc Linux (v8plus: the 32-bit ABI on a V9 CPU): the call numbers
// of the 32-bit table and the entry stub; the system call is sparc_ta.hpp's,
// by `ta 0x10`, the error's carry in icc.
#pragma once

#define SPARC_TRAP "ta 0x10"
#define SPARC_CARRY_CC "%%icc"
#include "sparc_ta.hpp"

namespace prog::arch {

inline constexpr long NR_mmap =
    56;  // mmap2: its offset counts 4096 bytes; ours is 0
inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0x40000;  // asm/fcntl.h's, in hex
// What the program relocates itself with (reloc.cpp): R_SPARC_RELATIVE, in
// RELA entries.
inline constexpr relocs RELOCS{.relative = {22}};

}  // namespace prog::arch

// The kernel leaves argc past the register save area of the first window (64
// bytes), with no stack bias. The GOT's slots hold link-time addresses until
// the relocator has added the load bias. %pc22 and %pc10 count from their own
// instruction; the sum wraps at 32 bits as the program's addresses do. A call's
// delay slot runs before the callee. The load bias is where __ehdr_start lies:
// it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                                     \
  asm(".text\n"                                                                                     \
      ".global _start\n"                                                                            \
      ".type _start, #function\n"                                                                   \
      "_start:\n"                                                                                   \
      "  add %sp, 64, %l0\n"                     /* l0, kept across calls: argc's address */        \
      "  and %sp, -16, %g1\n"                    /* the stack aligned down to 16 bytes (8 asked), */ \
      "  sub %g1, 96, %sp\n"                     /* less the least frame, 64 + 4 + 24 + 4 */        \
      "  mov %g0, %fp\n"                         /* no frame pointer: backtraces end here */        \
      "1:\n"                                                                                        \
      "  rd %pc, %g1\n"                          /* g1: the run-time address of 1 (V9) */           \
      "  sethi %pc22(__ehdr_start + 4), %o1\n"   /* __ehdr_start - 1, high bits; + 4: from 1 + 4 */ \
      "  or %o1, %pc10(__ehdr_start + 8), %o1\n" /* low 10 bits; + 8: from 1 + 8 */                 \
      "  add %g1, %o1, %o1\n"                    /* the 2nd argument: the load bias */              \
      "  call prog_relocate\n"                   /* the return address in o7 */                     \
      "  mov %l0, %o0\n"                         /* (delay slot) the 1st argument: argc's */        \
      "  call " driver "\n"                      /* never returns */                                \
      "  mov %l0, %o0\n"                         /* (delay slot) its one argument, argc's */        \
      "  unimp 0\n"                              /* illtrap 0 (clang cannot spell it): a trap */    \
      ".size _start, . - _start\n")
// clang-format on
