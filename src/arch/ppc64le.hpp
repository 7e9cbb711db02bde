// ppc64le Linux (ELFv2): mmap's number and the entry stub; the system call
// and the other numbers are powerpc_sc.hpp's.
#pragma once

#include "powerpc_sc.hpp"

namespace prog::arch {

inline constexpr long NR_mmap = 90;
inline constexpr long OPEN_LARGEFILE = 0;  // implied by the 64-bit kernel
// What the program relocates itself with (reloc.cpp): R_PPC64_RELATIVE.
inline constexpr relocs RELOCS{.relative = {22}};

}  // namespace prog::arch

// The kernel leaves r1 pointing at argc. Nothing has set the TOC pointer r2:
// compute it from this code's own address, so that it holds wherever the
// program is loaded, and the load bias alike. Hand r1 and the bias to the
// relocator and what it gives back to the driver, with r1 aligned to 16
// bytes and an empty 32-byte frame with a zero back chain (a callee saves
// its return address in its caller's frame). Each nop leaves the linker
// room to restore r2.
// clang-format off
#define ARCH_ENTRY_STUB(driver)                                              \
  asm(".text\n"                                                              \
      ".global _start\n"                                                     \
      ".type _start, @function\n"                                            \
      "_start:\n"                                                            \
      "  bcl 20, 31, 1f\n"                                                   \
      "1:\n"                                                                 \
      "  mflr 12\n"                                                          \
      "  addis 2, 12, (.TOC. - 1b)@ha\n"                                     \
      "  addi 2, 2, (.TOC. - 1b)@l\n"                                        \
      "  mr 3, 1\n"                                                          \
      "  addis 4, 12, (__ehdr_start - 1b)@ha\n"                              \
      "  addi 4, 4, (__ehdr_start - 1b)@l\n"                                 \
      "  clrrdi 1, 1, 4\n"                                                   \
      "  li 0, 0\n"                                                          \
      "  stdu 0, -32(1)\n"                                                   \
      "  bl prog_relocate\n"                                                 \
      "  nop\n"                                                              \
      "  bl " driver "\n"                                                    \
      "  nop\n"                                                              \
      "  trap\n"                                                             \
      ".size _start, . - _start\n")
// clang-format on
