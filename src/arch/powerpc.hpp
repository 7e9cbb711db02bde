// 32-bit PowerPC Linux (big-endian): mmap's number, the open flag and the
// entry stub; the system call and the other numbers are powerpc_sc.hpp's.
#pragma once

#include "powerpc_sc.hpp"

namespace prog::arch {

// mmap2: its offset counts pages; ours is 0.
inline constexpr long NR_mmap = 192;
inline constexpr long OPEN_LARGEFILE = 0200000;
// What the program relocates itself with (reloc.cpp): R_PPC_RELATIVE, which
// the link leaves for every GOT slot, even plain code's.
inline constexpr relocs RELOCS{.relative = {22}};

}  // namespace prog::arch

// The kernel leaves r1 pointing at argc. Hand it and the load bias (this
// code's own address, from bcl, plus a link-time distance) to the
// relocator, and what it gives back to the driver, with r1 aligned to 16
// bytes and an empty 16-byte frame with a zero back chain (a callee saves
// its return address in its caller's frame). Compiled code finds its GOT
// itself, from its own address; the relocator reads none of it.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                              \
  asm(".text\n"                                                              \
      ".global _start\n"                                                     \
      ".type _start, @function\n"                                            \
      "_start:\n"                                                            \
      "  mr 3, 1\n"                                                          \
      "  bcl 20, 31, 1f\n"                                                   \
      "1:\n"                                                                 \
      "  mflr 4\n"                                                           \
      "  addis 4, 4, (__ehdr_start - 1b)@ha\n"                               \
      "  addi 4, 4, (__ehdr_start - 1b)@l\n"                                 \
      "  clrrwi 1, 1, 4\n"                                                   \
      "  li 0, 0\n"                                                          \
      "  stwu 0, -16(1)\n"                                                   \
      "  bl prog_relocate\n"                                                 \
      "  bl " driver "\n"                                                    \
      "  trap\n"                                                             \
      ".size _start, . - _start\n")
// clang-format on
