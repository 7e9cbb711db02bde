// riscv32 Linux (ilp32): the generic table's calls through riscv_ecall.hpp,
// with 32-bit sizes. Its table has 64-bit time only; number 222 is mmap2,
// whose offset counts 4096-byte units (ours is 0).
#pragma once

#include "riscv_ecall.hpp"

namespace prog::arch {

inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
// asm-generic/fcntl.h's value: a 32-bit kernel opens no large file without it.
inline constexpr long OPEN_LARGEFILE = 0100000;
// What the program relocates itself with (reloc.cpp): R_RISCV_RELATIVE.
inline constexpr relocs RELOCS{.relative = {3}};

}  // namespace prog::arch
