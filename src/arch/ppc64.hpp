// 64-bit big-endian PowerPC Linux, ELFv1: mmap's number and the entry stub;
// the system call and the other numbers are powerpc_sc.hpp's.
#pragma once

#include "powerpc_sc.hpp"

namespace prog::arch {

inline constexpr long NR_mmap = 90;
inline constexpr long OPEN_LARGEFILE = 0;  // implied by the 64-bit kernel
// What the program relocates itself with (reloc.cpp): R_PPC64_RELATIVE,
// which the link leaves for every TOC slot and function descriptor.
inline constexpr relocs RELOCS{.relative = {22}};

}  // namespace prog::arch

// ELFv1: the entry is a function descriptor in .opd (the code's address,
// the TOC pointer, an environment word), from which the kernel sets r2 and
// the program counter, adding the load bias itself. The kernel leaves r1
// pointing at argc. Hand it and the load bias (this code's own address,
// from bcl, plus a link-time distance) to the relocator, and what it gives
// back to the driver, with r1 aligned to 16 bytes and an empty 112-byte
// frame (the ABI's least) with a zero back chain. Each nop leaves the
// linker room to restore r2.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                              \
  asm(".section .opd, \"aw\"\n"                                              \
      ".p2align 3\n"                                                         \
      ".global _start\n"                                                     \
      ".type _start, @function\n"                                            \
      "_start:\n"                                                            \
      "  .quad .L_start_code, .TOC.@tocbase, 0\n"                            \
      ".size _start, 24\n"                                                   \
      ".text\n"                                                              \
      ".L_start_code:\n"                                                     \
      "  mr 3, 1\n"                                                          \
      "  bcl 20, 31, 1f\n"                                                   \
      "1:\n"                                                                 \
      "  mflr 4\n"                                                           \
      "  addis 4, 4, (__ehdr_start - 1b)@ha\n"                               \
      "  addi 4, 4, (__ehdr_start - 1b)@l\n"                                 \
      "  clrrdi 1, 1, 4\n"                                                   \
      "  li 0, 0\n"                                                          \
      "  stdu 0, -112(1)\n"                                                  \
      "  bl prog_relocate\n"                                                 \
      "  nop\n"                                                              \
      "  bl " driver "\n"                                                    \
      "  nop\n"                                                              \
      "  trap\n")
// clang-format on
