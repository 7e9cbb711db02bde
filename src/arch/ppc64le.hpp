// ppc64le Linux (ELFv2): the relocation type and the entry stub; the system
// call, its numbers and the open flag are powerpc_sc.hpp's.
#pragma once

#include "powerpc_sc.hpp"

namespace prog::arch {

// What the program relocates itself with (reloc.cpp): R_PPC64_RELATIVE.
inline constexpr relocs RELOCS{.relative = {22}};

}  // namespace prog::arch

// The kernel leaves r1 pointing at argc, and nothing has set the TOC pointer r2
// (ELFv2). `bcl 20, 31` is the branch and link that return prediction takes for
// no call. The load bias is where __ehdr_start lies: it is linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                                  \
  asm(".text\n"                                                                                  \
      ".global _start\n"                                                                         \
      ".type _start, @function\n"                                                                \
      "_start:\n"                                                                                \
      "  bcl 20, 31, 1f\n"                      /* lr: the run-time address of 1 */              \
      "1:\n"                                                                                     \
      "  mflr 12\n"                             /* in r12, */                                    \
      "  addis 2, 12, (.TOC. - 1b)@ha\n"        /* plus the distance to the TOC: */              \
      "  addi 2, 2, (.TOC. - 1b)@l\n"           /* r2, wherever the program lies */              \
      "  mr 3, 1\n"                             /* the 1st argument: argc's address */           \
      "  addis 4, 12, (__ehdr_start - 1b)@ha\n" /* r12 plus the distance to __ehdr_start: */     \
      "  addi 4, 4, (__ehdr_start - 1b)@l\n"    /* the 2nd argument, the load bias */            \
      "  clrrdi 1, 1, 4\n"                      /* r1 aligned down to 16 bytes */                \
      "  li 0, 0\n"                             /* a zero back chain: backtraces end here, */    \
      "  stdu 0, -32(1)\n"                      /* atop an empty 32-byte frame, ELFv2's least */ \
      "  bl prog_relocate\n"                    /* argc's address back in r3 */                  \
      "  nop\n"                                 /* room for the linker to restore r2 */          \
      "  bl " driver "\n"                       /* its one argument; never returns */            \
      "  nop\n"                                 /* likewise */                                   \
      "  trap\n"                                /* a trap if it ever returned */                 \
      ".size _start, . - _start\n")
// clang-format on
