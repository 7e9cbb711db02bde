// 64-bit big-endian PowerPC Linux, ELFv1: the relocation type and the entry
// stub; the system call, its numbers and the open flag are powerpc_sc.hpp's.
#pragma once

#include "powerpc_sc.hpp"

namespace prog::arch {

// What the program relocates itself with (reloc.cpp): R_PPC64_RELATIVE,
// which the link leaves for every TOC slot and function descriptor.
inline constexpr relocs RELOCS{.relative = {22}};

}  // namespace prog::arch

// The kernel leaves r1 pointing at argc. ELFv1: the entry is a function
// descriptor in .opd, from which the kernel sets the program counter and r2,
// adding the load bias. `bcl 20, 31` is the branch and link that return
// prediction takes for no call. The load bias is where __ehdr_start lies: it is
// linked at 0.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                                                     \
  asm(".section .opd, \"aw\"\n"                                                                     \
      ".p2align 3\n"                                                                                \
      ".global _start\n"                                                                            \
      ".type _start, @function\n"                                                                   \
      "_start:\n"                                                                                   \
      "  .quad .L_start_code, .TOC.@tocbase, 0\n" /* the code, the TOC pointer, no environment */   \
      ".size _start, 24\n"                                                                          \
      ".text\n"                                                                                     \
      ".L_start_code:\n"                                                                            \
      "  mr 3, 1\n"                               /* the 1st argument: argc's address */            \
      "  bcl 20, 31, 1f\n"                        /* lr: the run-time address of 1 */               \
      "1:\n"                                                                                        \
      "  mflr 4\n"                                /* in r4, */                                      \
      "  addis 4, 4, (__ehdr_start - 1b)@ha\n"    /* plus the distance to __ehdr_start: */          \
      "  addi 4, 4, (__ehdr_start - 1b)@l\n"      /* the 2nd argument, the load bias */             \
      "  clrrdi 1, 1, 4\n"                        /* r1 aligned down to 16 bytes */                 \
      "  li 0, 0\n"                               /* a zero back chain: backtraces end here, */     \
      "  stdu 0, -112(1)\n"                       /* atop an empty 112-byte frame, ELFv1's least */ \
      "  bl prog_relocate\n"                      /* argc's address back in r3 */                   \
      "  nop\n"                                   /* room for the linker to restore r2 */           \
      "  bl " driver "\n"                         /* its one argument; never returns */             \
      "  nop\n"                                   /* likewise */                                    \
      "  trap\n")                                 /* a trap if it ever returned */
// clang-format on
