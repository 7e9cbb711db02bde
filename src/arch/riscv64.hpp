// riscv64 Linux: the generic table's calls through riscv_ecall.hpp.
#pragma once

#include "riscv_ecall.hpp"

namespace prog::arch {

inline constexpr bool MMAP_ARGUMENT_BLOCK = false;
inline constexpr long OPEN_LARGEFILE = 0;  // implied by the 64-bit kernel
// What the program relocates itself with (reloc.cpp): R_RISCV_RELATIVE.
inline constexpr relocs RELOCS{.relative = {3}};

}  // namespace prog::arch
