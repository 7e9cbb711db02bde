// 32-bit PowerPC Linux (big-endian): the relocation type and the entry
// stub; the system call, its numbers and the open flag are powerpc_sc.hpp's.
#pragma once

#include "powerpc_sc.hpp"

namespace prog::arch {

// What the program relocates itself with (reloc.cpp): R_PPC_RELATIVE, which
// the link leaves for every GOT slot, even plain code's.
inline constexpr relocs RELOCS{.relative = {22}};

}  // namespace prog::arch

// The kernel leaves r1 pointing at argc. Compiled code finds its GOT itself,
// from its own address; the relocator reads none of it. `bcl 20, 31` is the
// branch and link that return prediction takes for no call. The load bias is
// where __ehdr_start lies: it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                                     \
  asm(".text\n"                                                                                     \
      ".global _start\n"                                                                            \
      ".type _start, @function\n"                                                                   \
      "_start:\n"                                                                                   \
      "  mr 3, 1\n"                            /* the 1st argument: argc's address */               \
      "  bcl 20, 31, 1f\n"                     /* lr: the run-time address of 1 */                  \
      "1:\n"                                                                                        \
      "  mflr 4\n"                             /* in r4, */                                         \
      "  addis 4, 4, (__ehdr_start - 1b)@ha\n" /* plus the distance to __ehdr_start: */             \
      "  addi 4, 4, (__ehdr_start - 1b)@l\n"   /* the 2nd argument, the load bias */                \
      "  clrrwi 1, 1, 4\n"                     /* r1 aligned down to 16 bytes */                    \
      "  li 0, 0\n"                            /* a zero back chain: backtraces end here, */        \
      "  stwu 0, -16(1)\n"                     /* atop an empty 16-byte frame, for a callee's lr */ \
      "  bl prog_relocate\n"                   /* argc's address back in r3 */                      \
      "  bl " driver "\n"                      /* its one argument; never returns */                \
      "  trap\n"                               /* a trap if it ever returned */                     \
      ".size _start, . - _start\n")
// clang-format on
